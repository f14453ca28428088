/** Stock mover lists: pre-market, unusual volume, 52-week extremes and the daily movers. */
import { asArray, asObject, num, plainText, str } from './fields';

export interface MoverRow {
  symbol: string;
  price: number | null;
  change: number | null;
  percentChange: number | null;
  volume: number | null;
  currency: string | null;
  sector: string | null;
  exchange: string | null;
  session: string | null;
  volRatio: number | null;
  distancePct: number | null;
}

export interface MoverList {
  rows: MoverRow[];
  unsupportedExchange: boolean;
  windowClosed: boolean;
}

export interface DailyMovers {
  gainers: MoverRow[];
  losers: MoverRow[];
}

function readRow(raw: unknown): MoverRow | null {
  const o = asObject(raw);
  const symbol = str(o?.symbol);
  if (!o || !symbol) return null;
  return {
    symbol,
    price: num(o.price),
    change: num(o.change),
    percentChange: num(o.percent_change),
    volume: num(o.volume),
    currency: str(o.currency),
    sector: plainText(o.sector, 40),
    exchange: str(o.exchange),
    session: str(o.session),
    volRatio: num(o.vol_ratio),
    distancePct: num(o.distance_pct),
  };
}

function readRows(raw: unknown): MoverRow[] {
  return asArray(raw).flatMap((entry) => {
    const row = readRow(entry);
    return row ? [row] : [];
  });
}

export function readMoverList(raw: unknown): MoverList {
  const o = asObject(raw);
  const window = asObject(o?.window);
  return {
    rows: readRows(o?.movers),
    unsupportedExchange: window?.unsupported_exchange === true,
    windowClosed: window?.available_now === false,
  };
}

export function readDailyMovers(raw: unknown): DailyMovers {
  const o = asObject(raw);
  return { gainers: readRows(o?.gainers), losers: readRows(o?.losers) };
}
