import { describe, expect, it } from 'vitest';
import { epochMs, normalizeQuote, quoteFromBar, readPriceContext } from './quote';
import { cleanBars } from './bars';

const context = (priceKind: string, kind: string, changeReference = 'previousClose', time = '2026-03-02T15:00:00Z') => ({
  priceKind,
  timestampBasis: 'observation',
  observation: { kind, time },
  changeReference,
});

describe('price context pairs', () => {
  it.each([
    ['lastTrade', 'trade', true],
    ['barClose', 'bar', true],
    ['midpoint', 'quote', true],
    ['providerPrice', 'provider', true],
    ['lastTrade', 'unknown', true],
    ['lastTrade', 'quote', false],
    ['midpoint', 'trade', false],
    ['barClose', 'provider', false],
    ['closePrice', 'trade', false],
  ])('%s observed as %s accepted: %s', (priceKind, kind, accepted) => {
    expect(readPriceContext(context(priceKind, kind)) !== null).toBe(accepted);
  });

  it('an unknown observation has no time; an unknown reference makes the context void', () => {
    expect(readPriceContext(context('lastTrade', 'unknown'))?.timestamp).toBe(0);
    expect(readPriceContext(context('lastTrade', 'trade', 'yesterday'))).toBeNull();
  });
});

describe('timestamp bounds', () => {
  it.each([
    ['2026-03-02T15:00:00Z', Date.parse('2026-03-02T15:00:00Z')],
    [1_700_000_000_000, 1_700_000_000_000],
    [8.64e15, 8.64e15],
    [8.64e15 + 1, 0],
    [0, 0],
    [-5, 0],
    ['not a date', 0],
    [Number.NaN, 0],
    [null, 0],
  ])('%s → %s', (value, ms) => expect(epochMs(value)).toBe(ms));
});

describe('quote normaliser', () => {
  it.each([
    // label, raw, type, expected subset
    ['stock with change', { price: 10, change: 1, changePercent: 11.1, previousClose: 9 }, 'STOCK', { price: 10, change: 1, changePercent: 11.1, previousClose: 9, changeAvailable: true }],
    ['stock change missing, derived', { price: 11, previousClose: 10 }, 'STOCK', { change: 1, changePercent: 10.000000000000009, changeAvailable: true }],
    ['stock change null', { price: 11, change: null, changePercent: 1, previousClose: 10 }, 'STOCK', { changeAvailable: false }],
    ['stock percent null', { price: 11, change: 1, changePercent: null }, 'STOCK', { changeAvailable: false }],
    ['reference unknown', { price: 11, change: 1, changePercent: 1, priceContext: context('lastTrade', 'trade', 'unknown') }, 'STOCK', { changeAvailable: false }],
    ['crypto fields', { price: 50000, todaysChange: 500, todaysChangePerc: 1.01, dailyBar: { o: 1, h: 2, l: 0.5, v: 7 }, prevDailyBar: { c: 49500 } }, 'CRYPTO', { change: 500, changePercent: 1.01, open: 1, high: 2, low: 0.5, volume: 7, previousClose: 49500 }],
    ['crypto dailyChange alias', { price: 5, dailyChange: 0.5, todaysChangePerc: 11 }, 'CRYPTO', { change: 0.5 }],
    ['forex mid and quote currency', { mid: 1.0842, price: 99, quote_currency: 'USD', currency: 'EUR', previousClose: 1.08 }, 'FOREX', { price: 1.0842, currency: 'USD', changeAvailable: false }],
    ['forex derived with previousClose reference', { mid: 1.1, previousClose: 1.0, priceContext: context('midpoint', 'quote') }, 'FOREX', { changeAvailable: true, previousClose: 1 }],
    ['forex session open drops previous close', { mid: 1.1, change: 0.01, changePercent: 0.9, previousClose: 1.0, priceContext: context('midpoint', 'quote', 'sessionOpen') }, 'FOREX', { previousClose: undefined, changeReference: 'sessionOpen' }],
    ['missing price is 0', { change: 1 }, 'STOCK', { price: 0 }],
    ['bad currency dropped', { price: 1, currency: 'usd' }, 'STOCK', { currency: undefined }],
    ['wrong types absent', { price: '12.5', volume: 'lots', high: Infinity, stale: 'yes' }, 'STOCK', { price: 12.5, volume: undefined, high: undefined, stale: undefined }],
  ] as const)('%s', (_label, raw, type, expected) => {
    const quote = normalizeQuote(raw, type);
    for (const [key, value] of Object.entries(expected)) expect(quote?.[key as keyof typeof quote]).toEqual(value);
  });

  it('long texts are trimmed and cut; timestamps come from the context, else the stock field', () => {
    const quote = normalizeQuote({ price: 1, exchange: `  ${'X'.repeat(200)}  `, timestamp: '2026-01-01T00:00:00Z' }, 'STOCK');
    expect(quote?.exchange).toHaveLength(80);
    expect(quote?.timestamp).toBe(Date.parse('2026-01-01T00:00:00Z'));
    expect(normalizeQuote({ price: 1, timestamp: '2026-01-01T00:00:00Z' }, 'COMMODITY')?.timestamp).toBe(0);
    expect(normalizeQuote('nope', 'STOCK')).toBeNull();
  });

  it('the latest bar stands in for a missing quote, with no change', () => {
    const quote = quoteFromBar({ time: 100, open: 1, high: 3, low: 1, close: 2, volume: 9 }, { price: 0, change: 4, changePercent: 1, changeAvailable: true, timestamp: 0, currency: 'USD' });
    expect(quote).toMatchObject({ price: 2, priceKind: 'barClose', changeAvailable: false, currency: 'USD', timestamp: 100_000 });
    expect(quote.change).toBeUndefined();
  });
});

describe('bar cleaner', () => {
  it('drops non-finite rows, keeps the last of equal times, sorts by time and reads dates', () => {
    const bars = cleanBars({
      data: [
        { date: '2026-01-03', open: 3, high: 3, low: 3, close: 3 },
        { time: 86400 * 20454, open: 1, high: 1, low: 1, close: 1, volume: 5 },
        { time: 86400 * 20454, open: 2, high: 2, low: 2, close: 2, volume: 6, vwap: 2.1 },
        { time: 10, open: 'NaN', high: 1, low: 1, close: 1 },
        { time: 11, open: 1, high: Infinity, low: 1, close: 1 },
        { open: 1, high: 1, low: 1, close: 1 },
        'junk',
      ],
    });
    expect(bars.map((b) => b.time)).toEqual([86400 * 20454, Date.parse('2026-01-03T00:00:00Z') / 1000]);
    expect(bars[0]).toEqual({ time: 86400 * 20454, open: 2, high: 2, low: 2, close: 2, volume: 6, vwap: 2.1 });
    expect(cleanBars({ bars: [{ time: 1_700_000_000_000, open: 1, high: 1, low: 1, close: 1 }] })[0]?.time).toBe(1_700_000_000);
    expect(cleanBars(null)).toEqual([]);
  });
});
