/** Market regions and their exchanges ("/market-calendar/regions"). */
import { asArray, asObject, num, plainText, str } from './fields';

export interface MarketSession {
  code: string;
  label: string;
  openUtcMinutes: number;
  closeUtcMinutes: number;
  timezone: string;
  /** Today's holiday name ("" for a holiday without a name), or null on a trading day. */
  holiday: string | null;
}

export interface MarketRegion extends MarketSession {
  exchanges: MarketSession[];
}

function minutes(value: unknown): number | null {
  const n = num(value);
  return n !== null && n >= 0 && n < 1440 * 2 ? Math.floor(n) : null;
}

function readHoliday(raw: unknown): string | null {
  const o = asObject(raw);
  if (!o) return null;
  return plainText(o.name, 60) ?? '';
}

function readSession(raw: unknown, labelField: 'label' | 'code'): MarketSession | null {
  const o = asObject(raw);
  const code = str(o?.code);
  const open = minutes(o?.openUtcMinutes);
  const close = minutes(o?.closeUtcMinutes);
  if (!o || !code || open === null || close === null) return null;
  return {
    code,
    label: plainText(o[labelField], 60) ?? plainText(o.shortLabel, 30) ?? code,
    openUtcMinutes: open,
    closeUtcMinutes: close,
    timezone: str(o.timezone) ?? 'UTC',
    holiday: readHoliday(o.todayHoliday),
  };
}

export function readMarketRegions(raw: unknown): MarketRegion[] {
  return asArray(asObject(raw)?.regions).flatMap((entry) => {
    const region = readSession(entry, 'code');
    if (!region) return [];
    const exchanges = asArray(asObject(entry)?.exchanges).flatMap((ex) => {
      const session = readSession(ex, 'label');
      return session ? [session] : [];
    });
    return [{ ...region, exchanges }];
  });
}
