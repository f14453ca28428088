/** Price bars as the chart and the computations take them: finite, one per time, in time order. */
import { asRecord, listIn, num } from './readValues';

export interface Bar {
  /** Epoch seconds. */
  time: number;
  open: number;
  high: number;
  low: number;
  close: number;
  volume: number;
  vwap?: number;
}

function barTime(row: Record<string, unknown>): number | undefined {
  const time = num(row.time);
  if (time !== undefined) return time > 1e11 ? Math.floor(time / 1000) : time;
  const date = row.date ?? row.t ?? row.datetime;
  if (typeof date === 'string') {
    const ms = Date.parse(/^\d{4}-\d{2}-\d{2}$/.test(date) ? `${date}T00:00:00Z` : date);
    if (Number.isFinite(ms)) return Math.floor(ms / 1000);
  }
  return undefined;
}

/**
 * Bars from a reply: the list itself, or its `bars` or `data`. Rows with a non-finite time or
 * price are dropped, equal times keep the last row, and the result is sorted by time.
 */
export function cleanBars(reply: unknown): Bar[] {
  const byTime = new Map<number, Bar>();
  for (const item of listIn(reply, 'bars', 'data')) {
    const row = asRecord(item);
    if (!row) continue;
    const time = barTime(row);
    const open = num(row.open ?? row.o);
    const high = num(row.high ?? row.h);
    const low = num(row.low ?? row.l);
    const close = num(row.close ?? row.c);
    if (time === undefined || open === undefined || high === undefined || low === undefined || close === undefined) continue;
    const bar: Bar = { time, open, high, low, close, volume: num(row.volume ?? row.v) ?? 0 };
    const vwap = num(row.vwap ?? row.vw);
    if (vwap !== undefined && vwap > 0) bar.vwap = vwap;
    byTime.set(time, bar);
  }
  return [...byTime.values()].sort((a, b) => a.time - b.time);
}

/** One flat bar at the quote's price, for a chart when the server sent a price but no bars. */
export function syntheticBar(price: number, timestampMs: number, volume = 0): Bar {
  const time = Math.floor(timestampMs / 1000);
  return { time, open: price, high: price, low: price, close: price, volume };
}
