/**
 * How often an open asset panel refreshes: fast while its market trades, slowly when it is shut,
 * and at a middle pace when the market calendar cannot say.
 */
import type { AssetType } from '../../market';
import { asArray, asRecord, num, text } from './readValues';

export const FAST_MS = 30_000;
export const UNKNOWN_MS = 60_000;
export const SLOW_MS = 300_000;

export type RegionCode = 'US' | 'EU' | 'AS' | 'LA';

export interface MarketRegion {
  code: string;
  openUtcMinutes: number;
  closeUtcMinutes: number;
  holiday: boolean;
}

const SUFFIX_REGION: Readonly<Record<string, RegionCode>> = {
  US: 'US',
  ...Object.fromEntries(['MC', 'PA', 'AS', 'DE', 'L', 'MI', 'SW', 'VI', 'ST', 'HE', 'CO', 'LS', 'IR', 'BR'].map((s) => [s, 'EU'])),
  ...Object.fromEntries(['T', 'HK', 'SS', 'SZ', 'KS', 'NSE', 'BO', 'AX', 'SI'].map((s) => [s, 'AS'])),
  ...Object.fromEntries(['SA', 'MX', 'BA'].map((s) => [s, 'LA'])),
};

/** The market region of a stock by its suffix (none or ".US" is the US); null for other suffixes. */
export function regionOfSymbol(symbol: string): RegionCode | null {
  const dot = symbol.lastIndexOf('.');
  if (dot < 0) return 'US';
  return SUFFIX_REGION[symbol.slice(dot + 1).toUpperCase()] ?? null;
}

/** The regions of the market calendar; malformed rows are left out. */
export function readMarketRegions(reply: unknown): MarketRegion[] {
  const out: MarketRegion[] = [];
  for (const item of asArray(asRecord(reply)?.regions)) {
    const row = asRecord(item);
    const code = text(row?.code, 8);
    const open = num(row?.openUtcMinutes);
    const close = num(row?.closeUtcMinutes);
    if (!row || !code || open === undefined || close === undefined) continue;
    out.push({ code: code.toUpperCase(), openUtcMinutes: open, closeUtcMinutes: close, holiday: asRecord(row.todayHoliday) !== null });
  }
  return out;
}

/** Whether a weekday minute lies in the trading window; the window may wrap past midnight. */
export function inTradingWindow(now: Date, open: number, close: number): boolean {
  const day = now.getUTCDay();
  if (day === 0 || day === 6) return false;
  const minute = now.getUTCHours() * 60 + now.getUTCMinutes();
  return open <= close ? minute >= open && minute < close : minute >= open || minute < close;
}

/** The forex week: Sunday 22:00 UTC to Friday 22:00 UTC, closed all Saturday. */
export function forexOpen(now: Date): boolean {
  const day = now.getUTCDay();
  const hour = now.getUTCHours();
  if (day === 6) return false;
  if (day === 0) return hour >= 22;
  if (day === 5) return hour < 22;
  return true;
}

/** The refresh period for an asset at `now`; `regions` null when the calendar is unavailable. */
export function refreshPeriodMs(type: AssetType, symbol: string, now: Date, regions: readonly MarketRegion[] | null): number {
  if (type === 'CRYPTO') return FAST_MS;
  if (type === 'FOREX') return forexOpen(now) ? FAST_MS : SLOW_MS;
  const code = type === 'COMMODITY' ? 'US' : regionOfSymbol(symbol);
  if (code === null) return FAST_MS;
  const region = regions?.find((r) => r.code === code);
  if (!region) return UNKNOWN_MS;
  if (region.holiday) return SLOW_MS;
  return inTradingWindow(now, region.openUtcMinutes, region.closeUtcMinutes) ? FAST_MS : SLOW_MS;
}
