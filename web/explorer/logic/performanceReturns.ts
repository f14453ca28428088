/**
 * The watchlist's performance table: returns over 5, 30 and 180 days from a year of daily bars,
 * which symbols it covers, and how a return reads.
 */
import { normalizeSymbol, type AssetType } from '../../market';

/** A daily bar as the table needs it: epoch seconds, open and close. */
export interface DailyBar {
  time: number;
  open: number;
  close: number;
}

export interface PerformanceRow {
  symbol: string;
  price: number | null;
  /** The row's own day change in percent. */
  day: number | null;
  week: number | null;
  month: number | null;
  halfYear: number | null;
}

const DAY_SECONDS = 86_400;
/** The table shows at most this many symbols, the first of the list. */
export const PERFORMANCE_LIMIT = 10;

/**
 * The return from the open of the first bar at or after (last bar's time − days) to the last
 * close, in percent; null with fewer than two bars or when that open is not above zero.
 * `bars` are in time order.
 */
export function periodReturn(bars: readonly DailyBar[], days: number): number | null {
  if (bars.length < 2) return null;
  const last = bars[bars.length - 1]!;
  const since = last.time - days * DAY_SECONDS;
  const first = bars.find((bar) => bar.time >= since);
  if (!first || !(first.open > 0) || !Number.isFinite(last.close)) return null;
  return ((last.close - first.open) / first.open) * 100;
}

export function performanceRow(item: { symbol: string; price?: number | undefined; changePercent?: number | undefined }, bars: readonly DailyBar[]): PerformanceRow {
  const finite = (value: number | undefined) => (value !== undefined && Number.isFinite(value) ? value : null);
  return {
    symbol: item.symbol,
    price: finite(item.price),
    day: finite(item.changePercent),
    week: periodReturn(bars, 5),
    month: periodReturn(bars, 30),
    halfYear: periodReturn(bars, 180),
  };
}

/** The symbols the table covers: the first ten, each once. */
export function performanceSymbols<T extends { symbol: string }>(items: readonly T[]): T[] {
  const seen = new Set<string>();
  const out: T[] = [];
  for (const item of items) {
    if (out.length >= PERFORMANCE_LIMIT) break;
    if (seen.has(item.symbol)) continue;
    seen.add(item.symbol);
    out.push(item);
  }
  return out;
}

/** A key that changes only when the set of covered symbols does, not with prices or order. */
export function performanceKey(items: readonly { symbol: string; type: AssetType }[]): string {
  return performanceSymbols(items)
    .map((item) => `${item.type}:${item.symbol}`)
    .sort()
    .join(',');
}

/** "+1.2", "-0.4", "0.0" (percent; the narrow column has no room for the sign), or "--" without a return. */
export function formatReturn(value: number | null): string {
  if (value === null || !Number.isFinite(value)) return '--';
  const fixed = Math.abs(value).toFixed(1);
  if (fixed === '0.0') return '0.0';
  return `${value > 0 ? '+' : '-'}${fixed}`;
}

export function returnTone(value: number | null): 'up' | 'down' | 'flat' {
  if (value === null || !Number.isFinite(value) || Math.abs(value).toFixed(1) === '0.0') return 'flat';
  return value > 0 ? 'up' : 'down';
}

const enc = encodeURIComponent;

function isoDate(date: Date): string {
  return date.toISOString().slice(0, 10);
}

/** The symbol as the daily readers of each asset type take it. */
function readerSymbol(type: AssetType, symbol: string): string {
  if (type === 'STOCK' || type === 'FOREX') return normalizeSymbol(symbol);
  if (type === 'COMMODITY' && /^[A-Za-z]{1,4}$/.test(symbol)) return `${symbol.toUpperCase()}=F`;
  return symbol.toUpperCase();
}

/** One year of daily bars ending today, from the reader of the asset's type. */
export function yearOfBarsPath(type: AssetType, symbol: string, today: Date): string {
  const s = enc(readerSymbol(type, symbol));
  const start = new Date(Date.UTC(today.getUTCFullYear() - 1, today.getUTCMonth(), today.getUTCDate()));
  const from = isoDate(start);
  const to = isoDate(today);
  switch (type) {
    case 'STOCK':
      return `/stocks/bars?symbol=${s}&timeframe=1Day&range=1Y`;
    case 'CRYPTO':
      return `/crypto/bars?symbol=${s}&timeframe=1Day&start=${from}&end=${to}`;
    case 'FOREX':
      return `/forex/timeseries?pair=${s}&interval=daily&start_date=${from}&end_date=${to}`;
    case 'COMMODITY':
      return `/commodities/timeseries?symbol=${s}&interval=daily&start_date=${from}&end_date=${to}`;
  }
}

const finiteNumber = (value: unknown): number | undefined => {
  const n = typeof value === 'string' && value.trim() !== '' ? Number(value) : value;
  return typeof n === 'number' && Number.isFinite(n) ? n : undefined;
};

function barTime(row: Record<string, unknown>): number | undefined {
  const time = finiteNumber(row.time);
  if (time !== undefined) return time > 1e11 ? Math.floor(time / 1000) : time;
  const date = row.date ?? row.t ?? row.datetime;
  if (typeof date !== 'string') return undefined;
  const ms = Date.parse(/^\d{4}-\d{2}-\d{2}$/.test(date) ? `${date}T00:00:00Z` : date);
  return Number.isFinite(ms) ? Math.floor(ms / 1000) : undefined;
}

/**
 * Daily bars from a reader's reply (`bars` or `data`, or the list itself): rows without a time,
 * open or close are dropped, one bar per time (the last wins), in time order.
 */
export function readDailyBars(reply: unknown): DailyBar[] {
  const record = typeof reply === 'object' && reply !== null ? (reply as Record<string, unknown>) : null;
  const list = Array.isArray(reply) ? reply : Array.isArray(record?.bars) ? record.bars : Array.isArray(record?.data) ? record.data : [];
  const byTime = new Map<number, DailyBar>();
  for (const raw of list as unknown[]) {
    if (typeof raw !== 'object' || raw === null) continue;
    const row = raw as Record<string, unknown>;
    const time = barTime(row);
    const open = finiteNumber(row.open ?? row.o);
    const close = finiteNumber(row.close ?? row.c);
    if (time === undefined || open === undefined || close === undefined) continue;
    byTime.set(time, { time, open, close });
  }
  return [...byTime.values()].sort((a, b) => a.time - b.time);
}
