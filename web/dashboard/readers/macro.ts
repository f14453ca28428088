/** The macro overview ("/macro/dashboard"): yields, FX, commodities, volatility, crypto, regions. */
import { asArray, asObject, num, numOr, plainText, str } from './fields';

export interface YieldTenor {
  label: string;
  yield: number | null;
  change: number | null;
}

export interface MacroRow {
  symbol: string;
  label: string;
  price: number;
  changePct: number;
  spark5d: number[];
  unit: string | null;
}

export type MacroRegion = 'ES' | 'AR' | 'EU';

export interface RegionalRow {
  region: MacroRegion;
  label: string;
  value: number;
  unit: string | null;
  changePct: number | null;
}

export interface MacroDashboard {
  asOf: string;
  yieldCurve: { tenors: YieldTenor[]; spread2s10s: number | null; inverted: boolean };
  fx: MacroRow[];
  commodities: MacroRow[];
  vol: { vix: { price: number; changePct: number } | null; move: { price: number; changePct: number } | null };
  crypto: MacroRow[];
  regional: RegionalRow[];
}

function readSpark(raw: unknown): number[] {
  return asArray(raw).filter((v): v is number => typeof v === 'number' && Number.isFinite(v));
}

function readRows(raw: unknown, changeField: 'changePct' | 'changePct24h'): MacroRow[] {
  return asArray(raw).flatMap((entry) => {
    const o = asObject(entry);
    const symbol = str(o?.symbol);
    const price = num(o?.price);
    if (!o || !symbol || price === null) return [];
    return [{ symbol, label: plainText(o.label, 40) ?? symbol, price, changePct: numOr(o[changeField], 0), spark5d: readSpark(o.spark5d), unit: plainText(o.unit, 12) }];
  });
}

function readVol(raw: unknown): { price: number; changePct: number } | null {
  const o = asObject(raw);
  const price = num(o?.price);
  return price === null ? null : { price, changePct: numOr(o?.changePct, 0) };
}

/** Throws "Macro: payload is not an object" / "Macro: missing asOf"; other fields read softly. */
export function readMacroDashboard(raw: unknown): MacroDashboard {
  const o = asObject(raw);
  if (!o) throw new Error('Macro: payload is not an object');
  const asOf = str(o.asOf);
  if (!asOf) throw new Error('Macro: missing asOf');
  const curve = asObject(o.yieldCurve);
  const vol = asObject(o.vol);
  return {
    asOf,
    yieldCurve: {
      tenors: asArray(curve?.tenors).flatMap((entry) => {
        const t = asObject(entry);
        const label = str(t?.label);
        return label ? [{ label, yield: num(t?.yield), change: num(t?.change) }] : [];
      }),
      spread2s10s: num(curve?.spread2s10s),
      inverted: curve?.inverted === true,
    },
    fx: readRows(o.fx, 'changePct'),
    commodities: readRows(o.commodities, 'changePct'),
    vol: { vix: readVol(vol?.vix), move: readVol(vol?.move) },
    crypto: readRows(o.crypto, 'changePct24h'),
    regional: asArray(o.regional).flatMap((entry) => {
      const r = asObject(entry);
      const value = num(r?.value);
      if (!r || value === null) return [];
      const region: MacroRegion = r.region === 'ES' || r.region === 'AR' ? r.region : 'EU';
      return [{ region, label: plainText(r.label, 40) ?? region, value, unit: plainText(r.unit, 12), changePct: num(r.changePct) }];
    }),
  };
}
