import { describe, expect, it } from 'vitest';
import { formatReturn, performanceKey, performanceRow, performanceSymbols, periodReturn, readDailyBars, returnTone, yearOfBarsPath, type DailyBar } from './performanceReturns';

const DAY = 86_400;
const T0 = Date.UTC(2026, 0, 5) / 1000;

/** One bar per day from `opens`, each closing 1 above its open. */
function daily(opens: number[]): DailyBar[] {
  return opens.map((open, i) => ({ time: T0 + i * DAY, open, close: open + 1 }));
}

describe('performance returns', () => {
  // 200 days: the open on day i is 100 + i, so the last close is 300.
  const year = daily(Array.from({ length: 200 }, (_, i) => 100 + i));

  it.each<[string, DailyBar[], number, number | null]>([
    ['5 days: first bar at or after last − 5 days', year, 5, ((300 - 294) / 294) * 100],
    ['30 days', year, 30, ((300 - 269) / 269) * 100],
    ['180 days', year, 180, ((300 - 119) / 119) * 100],
    ['a window longer than the history starts at the first bar', daily([50, 60, 70]), 180, ((71 - 50) / 50) * 100],
    ['a gap: the first bar after the cut, not before it', [{ time: T0, open: 10, close: 10 }, { time: T0 + 10 * DAY, open: 20, close: 20 }, { time: T0 + 12 * DAY, open: 25, close: 30 }], 5, 50],
    ['one bar is too few', daily([100]), 5, null],
    ['no bars', [], 30, null],
    ['a zero first open', daily([0, 5, 6]), 30, null],
    ['a negative first open', daily([-3, 5, 6]), 30, null],
  ])('%s', (_name, bars, days, expected) => {
    const value = periodReturn(bars, days);
    if (expected === null) expect(value).toBeNull();
    else expect(value).toBeCloseTo(expected, 9);
  });

  it('fills a row from the item and its bars, with "--" where a return is missing', () => {
    const row = performanceRow({ symbol: 'AAPL', price: 201.5, changePercent: -1.25 }, daily([0, 100, 110, 120, 130, 140, 150]));
    // The 5-day window starts at day 1 (open 100); longer ones reach the zero open on day 0.
    expect(row).toEqual({ symbol: 'AAPL', price: 201.5, day: -1.25, week: ((151 - 100) / 100) * 100, month: null, halfYear: null });
    expect(performanceRow({ symbol: 'X', price: Number.NaN }, [])).toEqual({ symbol: 'X', price: null, day: null, week: null, month: null, halfYear: null });
  });

  it.each<[number | null, string, ReturnType<typeof returnTone>]>([
    [1.234, '+1.2', 'up'],
    [-0.46, '-0.5', 'down'],
    [0.04, '0.0', 'flat'],
    [-0.04, '0.0', 'flat'],
    [1250, '+1250.0', 'up'],
    [null, '--', 'flat'],
    [Number.NaN, '--', 'flat'],
  ])('%s reads %s (%s)', (value, text, tone) => {
    expect(formatReturn(value)).toBe(text);
    expect(returnTone(value)).toBe(tone);
  });
});

describe('performance symbols', () => {
  const items = Array.from({ length: 12 }, (_, i) => ({ symbol: `S${i}`, type: 'STOCK' as const, price: i }));

  it('covers the first ten distinct symbols', () => {
    expect(performanceSymbols([items[0]!, items[0]!, ...items.slice(1)]).map((i) => i.symbol)).toEqual(items.slice(0, 10).map((i) => i.symbol));
  });

  it('keys the set of symbols: prices and order do not change it, a new symbol does', () => {
    const base = performanceKey(items.slice(0, 3));
    expect(performanceKey([...items.slice(0, 3)].reverse().map((i) => ({ ...i, price: i.price + 5 })))).toBe(base);
    expect(performanceKey([...items.slice(0, 2), items[3]!])).not.toBe(base);
    // An eleventh symbol lies outside the table and leaves it alone.
    expect(performanceKey(items.slice(0, 11))).toBe(performanceKey(items.slice(0, 10)));
  });
});

describe('daily bars', () => {
  it('reads bars or data rows, drops broken ones, keeps one per time in order', () => {
    const bars = readDailyBars({
      bars: [
        { time: T0 + DAY, open: 2, close: 3 },
        { time: T0, open: 1, close: 2 },
        { time: T0 + DAY, open: 4, close: 5 },
        { time: T0 + 2 * DAY, open: 'x', close: 1 },
        { open: 1, close: 1 },
        null,
      ],
    });
    expect(bars).toEqual([{ time: T0, open: 1, close: 2 }, { time: T0 + DAY, open: 4, close: 5 }]);
    expect(readDailyBars({ data: [{ date: '2026-01-05', open: 9, close: 10 }] })).toEqual([{ time: T0, open: 9, close: 10 }]);
    expect(readDailyBars({ data: 'none' })).toEqual([]);
    expect(readDailyBars(null)).toEqual([]);
  });

  it.each([
    ['STOCK', 'aapl', '/stocks/bars?symbol=AAPL&timeframe=1Day&range=1Y'],
    ['CRYPTO', 'btc', '/crypto/bars?symbol=BTC&timeframe=1Day&start=2025-03-31&end=2026-03-31'],
    ['FOREX', 'EUR/USD', '/forex/timeseries?pair=EUR%2FUSD&interval=daily&start_date=2025-03-31&end_date=2026-03-31'],
    ['COMMODITY', 'gc', '/commodities/timeseries?symbol=GC%3DF&interval=daily&start_date=2025-03-31&end_date=2026-03-31'],
  ] as const)('reads a year of %s bars from its own reader', (type, symbol, path) => {
    expect(yearOfBarsPath(type, symbol, new Date(Date.UTC(2026, 2, 31, 15)))).toBe(path);
  });
});
