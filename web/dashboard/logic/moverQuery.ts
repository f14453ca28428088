/** Mover requests, filters and sorting, apart from the widget. */
import type { MoverRow } from '../readers/movers';
import { exchangeCode, withQuery } from './query';

export type MoverTab = 'premarket' | 'unusual' | 'extremes';
export type SortKey = 'symbol' | 'price' | 'percentChange' | 'volume' | 'volRatio' | 'distancePct' | 'sector';

export const SECTOR_CHOICES: ReadonlyArray<readonly [label: string, value: string]> = [
  ['Tech', 'Technology'],
  ['Financial', 'Financial'],
  ['Healthcare', 'Healthcare'],
  ['Consumer', 'Consumer'],
  ['Energy', 'Energy'],
  ['Industrial', 'Industrial'],
  ['Materials', 'Materials'],
  ['Real Estate', 'Real Estate'],
  ['Comms', 'Communication'],
  ['Utilities', 'Utilities'],
];

export interface MoverQuery {
  tab: MoverTab;
  direction: 'up' | 'down';
  extreme: 'highs' | 'lows';
  /** "ALL" or a selector value: NYSE, NASDAQ, IBEX, DAX, EURONEXT, OTHER. */
  exchange: string;
}

export function moverPath({ tab, direction, extreme, exchange }: MoverQuery): string {
  const code = exchange === 'ALL' ? undefined : exchangeCode(exchange);
  if (tab === 'premarket') return withQuery('/movers/premarket', { direction, limit: 30, exchange: code, minPctChange: 2 });
  if (tab === 'unusual') return withQuery('/movers/unusual-volume', { limit: 30, exchange: code, multiplier: 3 });
  return withQuery('/movers/52w-extremes', { type: extreme, limit: 30, exchange: code });
}

export function dailyMoversPath(exchange: string): string {
  return withQuery('/movers/stocks', { top: 30, exchange: exchange === 'ALL' ? undefined : exchangeCode(exchange) });
}

export const DEFAULT_SORT: Readonly<Record<MoverTab, SortKey>> = { premarket: 'percentChange', unusual: 'volRatio', extremes: 'distancePct' };

/** Rows whose sector contains any chosen value, case-insensitively (all rows when none is chosen). */
export function filterBySector(rows: readonly MoverRow[], chosen: readonly string[]): MoverRow[] {
  if (chosen.length === 0) return [...rows];
  const wanted = chosen.map((c) => c.toLowerCase());
  return rows.filter((row) => row.sector !== null && wanted.some((w) => row.sector!.toLowerCase().includes(w)));
}

/** Sorts by a column; rows without a value go last whatever the direction. */
export function sortMovers(rows: readonly MoverRow[], key: SortKey, descending: boolean): MoverRow[] {
  const value = (row: MoverRow): string | number | null => (key === 'symbol' ? row.symbol : key === 'sector' ? row.sector : row[key]);
  return [...rows].sort((a, b) => {
    const va = value(a);
    const vb = value(b);
    if (va === null && vb === null) return 0;
    if (va === null) return 1;
    if (vb === null) return -1;
    const order = typeof va === 'string' || typeof vb === 'string' ? String(va).localeCompare(String(vb)) : va - vb;
    return descending ? -order : order;
  });
}

/** A column's first click sorts descending, the symbol's ascending. */
export function firstSortDescending(key: SortKey): boolean {
  return key !== 'symbol';
}
