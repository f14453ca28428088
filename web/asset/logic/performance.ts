/** The performance table from the panel's bars and live price. */
import type { Bar } from './bars';

export interface PerformanceRow {
  period: '1W' | '1M' | '3M' | 'All';
  change?: number;
  high?: number;
  low?: number;
}

export interface Performance {
  rows: PerformanceRow[];
  /** Annualised volatility in percent, when there are enough bars. */
  volatility?: number;
}

const DAY = 86_400;
const WINDOWS: readonly [PerformanceRow['period'], number | null][] = [['1W', 7], ['1M', 30], ['3M', 90], ['All', null]];

function row(period: PerformanceRow['period'], bars: readonly Bar[], price: number): PerformanceRow {
  const first = bars[0];
  // A change needs a positive first open to divide by.
  if (bars.length < 2 || !first || !(first.open > 0)) return { period };
  return {
    period,
    change: ((price - first.open) / first.open) * 100,
    high: Math.max(...bars.map((b) => b.high)),
    low: Math.min(...bars.map((b) => b.low)),
  };
}

export function performance(bars: readonly Bar[], price: number): Performance | null {
  const last = bars[bars.length - 1];
  if (bars.length < 2 || !last || !(price > 0)) return null;
  const rows = WINDOWS.map(([period, days]) => row(period, days === null ? bars : bars.filter((b) => b.time >= last.time - days * DAY), price));
  const result: Performance = { rows };
  if (bars.length >= 20) {
    const returns: number[] = [];
    for (let i = 1; i < bars.length; i += 1) {
      const prev = (bars[i - 1] as Bar).close;
      if (prev > 0) returns.push((bars[i] as Bar).close / prev - 1);
    }
    if (returns.length > 5) {
      const mean = returns.reduce((a, b) => a + b, 0) / returns.length;
      const variance = returns.reduce((a, r) => a + (r - mean) ** 2, 0) / returns.length;
      result.volatility = Math.sqrt(variance) * Math.sqrt(252) * 100;
    }
  }
  return result;
}
