import { describe, expect, it } from 'vitest';
import { breadthRead, fearGreedBand, freshnessTone, markerPercent, sectorTone, shortSectorName, vixBand, vixTermStructure } from './bands';

describe('fearGreedBand', () => {
  it.each([
    [0, 'Extreme Fear'],
    [25, 'Extreme Fear'],
    [25.5, 'Fear'],
    [26, 'Fear'],
    [45, 'Fear'],
    [45.2, 'Neutral'],
    [55, 'Neutral'],
    [56, 'Greed'],
    [75, 'Greed'],
    [75.5, 'Extreme Greed'],
    [76, 'Extreme Greed'],
  ])('%d → %s', (value, band) => {
    expect(fearGreedBand(value)).toBe(band);
  });
});

describe('VIX bands and term structure', () => {
  it.each([
    [11.99, 'Extreme Greed'],
    [12, 'Greed'],
    [19.99, 'Greed'],
    [20, 'Neutral'],
    [30, 'Fear'],
    [40, 'Extreme Fear'],
  ])('VIX %d → %s', (vix, band) => {
    expect(vixBand(vix)).toBe(band);
  });

  it.each([
    [14.25, 15, { ratio: 0.95, shape: 'Flat' }],
    [13, 15, { ratio: 0.87, shape: 'Contango' }],
    [17, 16, { ratio: 1.06, shape: 'Backwardation' }],
    [15.75, 15, { ratio: 1.05, shape: 'Flat' }],
    [15, 0, null],
  ])('VIX %d / VIX3M %d', (vix, vix3m, expected) => {
    expect(vixTermStructure(vix, vix3m)).toEqual(expected);
  });

  it.each([
    [0, 2],
    [40, 50],
    [200, 98],
    [Number.NaN, 2],
  ])('marker for %d of 80 at %d %%', (value, pct) => {
    expect(markerPercent(value, 80)).toBe(pct);
  });
});

describe('breadthRead', () => {
  it.each([
    { adv: 500, dec: 0, ratio: null, expected: { ratio: null, verdict: 'Strong Bullish' } },
    { adv: 0, dec: 0, ratio: null, expected: { ratio: null, verdict: 'Neutral' } },
    { adv: 300, dec: 100, ratio: null, expected: { ratio: 3, verdict: 'Strong Bullish' } },
    { adv: 300, dec: 100, ratio: 1.5, expected: { ratio: 1.5, verdict: 'Bullish' } },
    { adv: 100, dec: 100, ratio: Number.POSITIVE_INFINITY, expected: { ratio: 1, verdict: 'Neutral' } },
    { adv: 60, dec: 100, ratio: null, expected: { ratio: 0.6, verdict: 'Bearish' } },
    { adv: 50, dec: 100, ratio: null, expected: { ratio: 0.5, verdict: 'Strong Bearish' } },
  ])('$adv adv / $dec dec (reported $ratio)', ({ adv, dec, ratio, expected }) => {
    expect(breadthRead(adv, dec, ratio)).toEqual(expected);
  });
});

describe('sectorTone and names', () => {
  it.each([
    ['1W', 5, 'strong-up'],
    ['1W', 1.99, 'flat'],
    ['1W', 2, 'up'],
    ['1D', -1, 'down'],
    ['1D', -0.99, 'flat'],
    ['1D', -3, 'strong-down'],
    ['1Y', 10, 'up'],
    ['YTD', -8, 'down'],
  ] as const)('%s %d → %s', (horizon, pct, tone) => {
    expect(sectorTone(horizon, pct)).toBe(tone);
  });

  it.each([
    ['Information Technology', 'Tech'],
    ['Consumer Discretionary', 'Cons Cycl'],
    ['Consumer Staples', 'Cons Def'],
    ['Communication Services', 'Comms'],
    ['Real Estate', 'Real Est'],
    ['Shipping', 'Shipping'],
  ])('%s → %s', (name, short) => {
    expect(shortSectorName(name)).toBe(short);
  });
});

describe('freshnessTone', () => {
  it.each([
    [0, 'fresh'],
    [119_999, 'fresh'],
    [120_000, 'aging'],
    [15 * 60_000, 'aging'],
    [15 * 60_000 + 1, 'stale'],
  ])('%d ms → %s', (age, tone) => {
    expect(freshnessTone(age)).toBe(tone);
  });
});
