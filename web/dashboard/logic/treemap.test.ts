import { describe, expect, it } from 'vitest';
import { changeColor, displaySymbol, formatHeatPrice, formatVolume, mcapBadge, tileText, tileTextColor } from './heatColors';
import { squarifyTreemap, tileWeight } from './treemap';

const round = (n: number) => Math.round(n * 1000) / 1000;

describe('squarifyTreemap', () => {
  it('lays out 6, 6, 4 in 600 × 400 as the reference rectangles', () => {
    const rects = squarifyTreemap(
      [
        { id: 'a', value: 6 },
        { id: 'b', value: 6 },
        { id: 'c', value: 4 },
      ],
      600,
      400,
    ).map((r) => [r.id, round(r.x), round(r.y), round(r.w), round(r.h), r.value]);
    expect(rects).toEqual([
      ['a', 0, 0, 225, 400, 6],
      ['b', 225, 0, 375, 240, 6],
      ['c', 225, 240, 375, 160, 4],
    ]);
  });

  it('falls back to a grid in input order when every value is 0 or unusable', () => {
    const rects = squarifyTreemap(
      ['a', 'b', 'c', 'd', 'e'].map((id, k) => ({ id, value: [0, -3, Number.NaN, Number.POSITIVE_INFINITY, 0][k]! })),
      300,
      200,
    );
    expect(rects.map((r) => [r.id, r.x, r.y, r.w, r.h, r.value])).toEqual([
      ['a', 0, 0, 100, 100, 0],
      ['b', 100, 0, 100, 100, 0],
      ['c', 200, 0, 100, 100, 0],
      ['d', 0, 100, 100, 100, 0],
      ['e', 100, 100, 100, 100, 0],
    ]);
  });

  it('drops tiles of 0.5 px or less and zero-valued tiles among real ones', () => {
    const rects = squarifyTreemap(
      [
        { id: 'big', value: 1_000_000 },
        { id: 'sliver', value: 1 },
        { id: 'zero', value: 0 },
      ],
      100,
      100,
    );
    expect(rects.map((r) => r.id)).toEqual(['big']);
  });

  it('covers the whole area without overlap for many tiles', () => {
    const items = Array.from({ length: 200 }, (_, k) => ({ id: `t${k}`, value: ((k * 7919) % 97) + 1 }));
    const rects = squarifyTreemap(items, 800, 500);
    const area = rects.reduce((sum, r) => sum + r.w * r.h, 0);
    expect(area).toBeCloseTo(800 * 500, 3);
    for (const r of rects) {
      expect(r.x).toBeGreaterThanOrEqual(-1e-9);
      expect(r.y).toBeGreaterThanOrEqual(-1e-9);
      expect(r.x + r.w).toBeLessThanOrEqual(800 + 1e-6);
      expect(r.y + r.h).toBeLessThanOrEqual(500 + 1e-6);
    }
  });

  it.each([
    [[], 100, 100],
    [[{ id: 'a', value: 1 }], 0, 100],
    [[{ id: 'a', value: 1 }], 100, Number.NaN],
  ])('returns nothing for %j at %d × %d', (items, w, h) => {
    expect(squarifyTreemap(items, w, h)).toEqual([]);
  });

  it.each([
    [{ marketCap: 0, volume: 500 }, 0],
    [{ marketCap: null, volume: 500 }, 500],
    [{ marketCap: null, volume: null }, 1],
  ])('weight of %j is %d', (tile, weight) => {
    expect(tileWeight(tile)).toBe(weight);
  });
});

describe('changeColor', () => {
  it.each([
    [0.05, '#374151'],
    [-0.05, '#374151'],
    [0, '#374151'],
    [0.06, 'rgb(132, 237, 170)'],
    [1.5, 'rgb(78, 201, 123)'],
    [3, 'rgb(22, 163, 74)'],
    [10, 'rgb(22, 163, 74)'],
    [-3, 'rgb(220, 38, 38)'],
    [-0.06, 'rgb(251, 162, 162)'],
    [Number.NaN, '#374151'],
  ])('%d %% → %s', (pct, color) => {
    expect(changeColor(pct)).toBe(color);
  });

  it('honours a custom cap', () => {
    expect(changeColor(5, 10)).toBe(changeColor(1.5));
  });

  it.each([
    ['rgb(134, 238, 171)', '#0f172a'],
    ['rgb(22, 163, 74)', '#ffffff'],
    ['#374151', '#ffffff'],
  ])('text on %s is %s', (bg, fg) => {
    expect(tileTextColor(bg)).toBe(fg);
  });
});

describe('tile labels and formats', () => {
  it.each([
    ['ITX.MC', 'ITX'],
    ['BTCUSD', 'BTC'],
    ['.X', '.X'],
    ['BRK.', 'BRK.'],
    ['USD', 'USD'],
    ['AAPL', 'AAPL'],
  ])('%s shows as %s', (symbol, shown) => {
    expect(displaySymbol(symbol)).toBe(shown);
  });

  it.each([
    [65432.109, '65,432.11'],
    [12.3456, '12.35'],
    [0.12345, '0.1235'],
  ])('price %d → %s', (price, text) => {
    expect(formatHeatPrice(price)).toBe(text);
  });

  it.each([
    [2_500_000_000, '2.50B'],
    [1_234_567, '1.23M'],
    [4_560, '4.56K'],
    [999.6, '1000'],
  ])('volume %d → %s', (volume, text) => {
    expect(formatVolume(volume)).toBe(text);
  });

  it.each([
    [29, 40, 'none'],
    [30, 20, 'symbol'],
    [49, 60, 'symbol'],
    [50, 30, 'symbol-change'],
  ])('a %d × %d tile shows %s', (w, h, text) => {
    expect(tileText(w, h).text).toBe(text);
  });

  it('labels the market-cap source', () => {
    expect(mcapBadge('proxy', true, null)?.label).toBe('mcap proxy');
    expect(mcapBadge('proxy', false, null)).toBeNull();
    expect(mcapBadge('mixed', null, 87.6)).toEqual({ label: 'mixed (88%)', tooltip: '88% real market cap, 12% proxy. Backfill ongoing.' });
    expect(mcapBadge('mixed', null, null)?.label).toBe('mixed');
    expect(mcapBadge('real', null, 100)).toBeNull();
  });
});
