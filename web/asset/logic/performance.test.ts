import { describe, expect, it } from 'vitest';
import type { Bar } from './bars';
import { performance } from './performance';

const DAY = 86_400;
const bar = (day: number, open: number, close = open, high = Math.max(open, close), low = Math.min(open, close)): Bar => ({ time: day * DAY, open, high, low, close, volume: 0 });

describe('performance', () => {
  it('computes windows back from the last bar against the first open', () => {
    const bars = [bar(0, 50), bar(80, 80), bar(85, 90, 95, 99, 85), bar(90, 100, 100)];
    const result = performance(bars, 110);
    expect(result?.rows).toEqual([
      { period: '1W', change: expect.closeTo(22.222, 3), high: 100, low: 85 },
      { period: '1M', change: 37.5, high: 100, low: 80 },
      { period: '3M', change: 120, high: 100, low: 50 },
      { period: 'All', change: 120, high: 100, low: 50 },
    ]);
    // A window holding one bar leaves its row empty.
    expect(performance([bar(0, 50), bar(89, 80)], 90)?.rows[0]).toEqual({ period: '1W' });
    expect(result?.volatility).toBeUndefined();
  });

  it.each([
    ['one bar', [bar(0, 10)], 10],
    ['no price', [bar(0, 10), bar(1, 11)], 0],
  ] as const)('nothing with %s', (_label, bars, price) => expect(performance(bars, price)).toBeNull());

  it('a zero first open leaves that row empty', () => {
    expect(performance([bar(0, 0, 5, 5, 0), bar(1, 5)], 6)?.rows[3]).toEqual({ period: 'All' });
  });

  it('annualises the population deviation of daily returns from 20 bars', () => {
    const bars = Array.from({ length: 20 }, (_, i) => bar(i, 100, i % 2 === 0 ? 100 : 110));
    const returns = bars.slice(1).map((b, i) => b.close / (bars[i] as Bar).close - 1);
    const mean = returns.reduce((a, b) => a + b, 0) / returns.length;
    const sd = Math.sqrt(returns.reduce((a, r) => a + (r - mean) ** 2, 0) / returns.length);
    expect(performance(bars, 100)?.volatility).toBeCloseTo(sd * Math.sqrt(252) * 100, 8);
  });
});
