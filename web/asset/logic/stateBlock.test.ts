import { describe, expect, it } from 'vitest';
import { buildStateBlock } from './stateBlock';

const FETCHED = Date.parse('2026-03-02T15:00:00Z');

describe('on-screen state block', () => {
  it('states price, indicators and their relation to price', () => {
    const block = buildStateBlock({
      symbol: '0700.HK',
      type: 'STOCK',
      quote: { price: 110, changePercent: 1.234, changeAvailable: true, volume: 2_500_000, currency: 'HKD', timestamp: 0, week52High: 120, week52Low: 80 },
      technical: { rsi: { value: 61.26, interpretation: 'bullish' }, sma: { sma20: 105, sma50: 100, sma200: 120 }, macd: { value: 0.5, signal: 0.25, histogram: 0.25 }, bbands: { upper: 115, middle: 105, lower: 95, position: 'within' } },
      fetchedAt: FETCHED,
      now: FETCHED + 42_900,
    });
    const lines = block?.split('\n') ?? [];
    expect(lines[0]).toBe("[ON_SCREEN STATE for 0700.HK (STOCK) — verified live data from the user's terminal, fetched 2026-03-02T15:00:00.000Z (42s ago)]");
    expect(lines).toContain('- Price: HKD 110.00 (+1.23%), vol 2.50M');
    expect(lines).toContain('- RSI(14): 61.3 (bullish)');
    expect(lines).toContain('- Price vs SMAs (computed, authoritative): ABOVE SMA20 (+4.76%), ABOVE SMA50 (+10.00%), BELOW SMA200 (-8.33%)');
    expect(lines).toContain('- MACD(12,26,9): value 0.5000, signal 0.2500, histogram 0.2500');
    expect(lines.at(-1)).toMatch(/^The user is looking at the values above right now\./);
  });

  it('says when no price is on screen, and is absent without a quote', () => {
    const base = { symbol: '^GSPC', type: 'STOCK' as const, technical: null, fetchedAt: FETCHED, now: FETCHED };
    expect(buildStateBlock({ ...base, quote: { price: 0, changeAvailable: false, timestamp: 0 } })).toContain('- Price: unavailable on screen (no verified quote loaded)');
    expect(buildStateBlock({ ...base, quote: null })).toBeNull();
  });

  it('marks strictly ordered SMAs as aligned', () => {
    const block = buildStateBlock({ symbol: 'X', type: 'STOCK', quote: { price: 1, changeAvailable: false, timestamp: 0 }, technical: { sma: { sma20: 3, sma50: 2, sma200: 1 } }, fetchedAt: FETCHED, now: FETCHED });
    expect(block).toContain('(aligned up)');
  });
});
