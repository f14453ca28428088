import { describe, expect, it } from 'vitest';
import { conversionDigits, convert, openSessions, pairClass, parseAmount, sessionOverlaps, splitPair, usesDecimalComma } from './forex';

describe('forex helpers', () => {
  it.each([
    ['EURUSD', 'Major'], ['EURGBP', 'Minor'], ['USDTRY', 'Exotic'], ['EUR/JPY', 'Minor'], ['USD', 'Exotic'],
  ])('%s is %s', (pair, cls) => {
    const { base, quote } = splitPair(pair);
    expect(pairClass(base, quote)).toBe(cls);
  });

  it.each([
    [8, ['Tokyo', 'London'], ['Tokyo-London']],
    [13, ['London', 'New York'], ['London-NY']],
    [21, [], []],
    [0, ['Tokyo'], []],
  ])('at %i:00 UTC open %j, overlaps %j', (hour, open, overlaps) => {
    expect(openSessions(hour)).toEqual(open);
    expect(sessionOverlaps(hour)).toEqual(overlaps);
  });

  it.each([
    ['en', '1000', 1000],
    ['en', '1,000.5', 1000.5],
    ['de', '1,5', 1.5],
    ['de', '1.000,25', 1000.25],
    ['fr', '2,75', 2.75],
    ['es', '1,5', 1.5],
    ['en', '12a', null],
    ['en', '', null],
    ['de', '1,2,3', 1.23],
  ])('%s reads "%s" as %s', (lang, input, value) => {
    expect(parseAmount(input, usesDecimalComma(lang))).toBe(value);
  });

  it('converts with the rate or against it after a swap, with 4 decimals below 1', () => {
    expect(convert(1000, 0.0095, false)).toBeCloseTo(9.5, 10);
    expect(conversionDigits(convert(1000, 0.0095, false))).toBe(2);
    expect(conversionDigits(convert(10, 0.0095, false))).toBe(4);
    expect(convert(10, 2, true)).toBe(5);
  });
});
