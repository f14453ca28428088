import { describe, expect, it } from 'vitest';
import type { MoverRow } from '../readers/movers';
import { dailyMoversPath, filterBySector, moverPath, sortMovers } from './moverQuery';

const row = (symbol: string, over: Partial<MoverRow> = {}): MoverRow => ({
  symbol,
  price: null,
  change: null,
  percentChange: null,
  volume: null,
  currency: null,
  sector: null,
  exchange: null,
  session: null,
  volRatio: null,
  distancePct: null,
  ...over,
});

describe('mover requests', () => {
  it.each([
    [{ tab: 'premarket', direction: 'up', extreme: 'highs', exchange: 'ALL' }, '/movers/premarket?direction=up&limit=30&minPctChange=2'],
    [{ tab: 'premarket', direction: 'down', extreme: 'highs', exchange: 'NASDAQ' }, '/movers/premarket?direction=down&limit=30&exchange=US&minPctChange=2'],
    [{ tab: 'unusual', direction: 'up', extreme: 'highs', exchange: 'DAX' }, '/movers/unusual-volume?limit=30&exchange=XETRA&multiplier=3'],
    [{ tab: 'extremes', direction: 'up', extreme: 'lows', exchange: 'IBEX' }, '/movers/52w-extremes?type=lows&limit=30&exchange=MC'],
    [{ tab: 'extremes', direction: 'up', extreme: 'highs', exchange: 'EURONEXT' }, '/movers/52w-extremes?type=highs&limit=30&exchange=PA'],
  ] as const)('%j → %s', (query, path) => {
    expect(moverPath(query)).toBe(path);
  });

  it('asks the daily movers with the exchange code, leaving out empty values', () => {
    expect(dailyMoversPath('IBEX')).toBe('/movers/stocks?top=30&exchange=MC');
    expect(dailyMoversPath('ALL')).toBe('/movers/stocks?top=30');
  });
});

describe('mover filters and sorting', () => {
  const rows = [
    row('B', { percentChange: 3, sector: 'Technology', volRatio: 4 }),
    row('A', { percentChange: null, sector: 'Financial Services' }),
    row('C', { percentChange: 7, sector: 'Energy', volRatio: 3.1 }),
  ];

  it('keeps rows whose sector contains a chosen value, ignoring case', () => {
    expect(filterBySector(rows, ['technology', 'FINANCIAL']).map((r) => r.symbol)).toEqual(['B', 'A']);
    expect(filterBySector(rows, [])).toHaveLength(3);
  });

  it.each([
    ['percentChange', true, ['C', 'B', 'A']],
    ['percentChange', false, ['B', 'C', 'A']],
    ['symbol', false, ['A', 'B', 'C']],
    ['volRatio', true, ['B', 'C', 'A']],
  ] as const)('sorts by %s (descending %s) with missing values last', (key, descending, order) => {
    expect(sortMovers(rows, key, descending).map((r) => r.symbol)).toEqual(order);
  });
});
