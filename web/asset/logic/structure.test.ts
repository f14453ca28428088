import { describe, expect, it } from 'vitest';
import type { Bar } from './bars';
import { biasReason, breakMarkers, readMarketStructure, structureLines, type MarketStructure } from './structure';

const DAY = 86_400;
const day = (n: number) => new Date(Date.UTC(2026, 0, 1) + n * DAY * 1000).toISOString().slice(0, 10);
const bars: Bar[] = [0, 1, 2, 10].map((n) => ({ time: Date.UTC(2026, 0, 1) / 1000 + n * DAY, open: 1, high: 1, low: 1, close: 1, volume: 0 }));

function structure(partial: Partial<MarketStructure>): MarketStructure {
  return { bias: 'neutral', breaks: [], swingHighs: [], swingLows: [], gaps: [], previous: {}, orderBlocks: [], liquidity: [], ...partial };
}

describe('structure line budget', () => {
  it('swing highs that fill the budget leave no room for gaps', () => {
    const highs = Array.from({ length: 14 }, (_, i) => ({ price: 100 + i, date: day(i), major: true }));
    const lines = structureLines(structure({ swingHighs: highs, gaps: [{ bullish: true, high: 5, low: 4, midpoint: 4.5, filled: false, date: day(1) }] }), 100);
    expect(lines).toHaveLength(14);
    expect(lines.some((l) => l.title.startsWith('FVG'))).toBe(false);
  });

  it('orders session levels first and completes a started pair past the budget', () => {
    const lines = structureLines(
      structure({
        previous: { dayHigh: 11, dayLow: 9, weekHigh: 12, weekLow: 0 },
        swingHighs: [{ price: 13, date: day(1), major: false }],
        gaps: [{ bullish: false, high: 8, low: 7, midpoint: 7.5, filled: false, date: day(2) }, { bullish: true, high: 6, low: 5, midpoint: 5.5, filled: true, date: day(2) }],
      }),
      10,
      4,
    );
    expect(lines.map((l) => l.title)).toEqual(['PDH', 'PDL', 'PWH', 'SH']);
    const wider = structureLines(structure({ previous: { dayHigh: 11, dayLow: 9 }, gaps: [{ bullish: false, high: 8, low: 7, midpoint: 7.5, filled: false, date: day(2) }] }), 10, 3);
    expect(wider.map((l) => l.title)).toEqual(['PDH', 'PDL', '', 'FVG ↓ -25.0%']);
  });
});

describe('break markers', () => {
  it.each([
    [day(2), 1],
    [day(5), 1],
    [day(6), 0],
    [day(13), 1],
    [day(14), 0],
  ])('a break dated %s gets %i marker', (date, count) => {
    expect(breakMarkers([{ type: 'BOS', direction: 'bullish', price: 1, date }], bars)).toHaveLength(count);
  });
});

describe('structure reader and bias reason', () => {
  it('drops malformed items and reads the known fields', () => {
    const s = readMarketStructure({
      bias: 'bullish',
      structureBreaks: [{ type: 'BOS', direction: 'bullish', price: 10, date: day(1) }, { type: 'XYZ', price: 1, date: day(1) }, { type: 'CHoCH', price: 'x', date: day(1) }],
      swingHighs: [{ price: 12, date: day(1), strength: 'major' }, { price: 12, date: 'never' }],
      fairValueGaps: [{ type: 'bearish', highPrice: 9, lowPrice: 8, percentFromCurrent: -3.2, filled: false, date: day(2) }],
      previousLevels: { previousDayHigh: 11, previousWeekLow: 'low' },
    });
    expect(s?.breaks).toHaveLength(1);
    expect(s?.swingHighs).toEqual([{ price: 12, date: day(1), major: true }]);
    expect(s?.gaps[0]).toMatchObject({ bullish: false, midpoint: 8.5, percentFromCurrent: -3.2 });
    expect(s?.previous).toEqual({ dayHigh: 11 });
    expect(readMarketStructure({ bias: 'sideways' })?.bias).toBe('neutral');
  });

  it.each([
    ['Higher highs and higher lows — classic uptrend structure', { key: 'uptrend' }],
    ['Insufficient price history (12 candles available, need 30)', { key: 'insufficient', params: { count: '12', need: '30' } }],
    ['Something new from the server', { raw: 'Something new from the server' }],
  ])('%s', (reason, expected) => expect(biasReason(reason)).toEqual(expected));
});
