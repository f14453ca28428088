/**
 * The dashboard's widgets: ids, default places on the 12-column grid, minimum sizes and release
 * dates, in catalogue order. Only widgets this build draws are listed; the layout merge adds the
 * others to saved layouts when they join the list.
 *
 * Until the calendar, news and desk widgets exist, the defaults tile the 12 columns with these
 * widgets alone, without holes.
 */
import type { DefaultPlacement } from './layoutTypes';

export interface CatalogueEntry {
  id: string;
  defaultLayout: DefaultPlacement;
  transparent?: boolean;
  shippedIn?: string;
}

const at = (x: number, y: number, w: number, h: number, minW: number, minH: number): DefaultPlacement => ({ x, y, w, h, minW, minH });

export const WIDGET_CATALOGUE: readonly CatalogueEntry[] = [
  { id: 'macro-dashboard', defaultLayout: at(0, 0, 12, 10, 6, 6) },
  { id: 'indices', defaultLayout: at(0, 10, 12, 8, 6, 4) },
  { id: 'global-markets', defaultLayout: at(8, 31, 4, 11, 3, 5), shippedIn: '2026-05-14' },
  { id: 'stocks', defaultLayout: at(0, 18, 5, 7, 3, 5) },
  { id: 'commodities-forex', defaultLayout: at(5, 18, 3, 7, 3, 4) },
  { id: 'movers', defaultLayout: at(8, 18, 4, 13, 3, 6) },
  { id: 'crypto', defaultLayout: at(5, 25, 3, 6, 2, 4) },
  { id: 'sectors', defaultLayout: at(0, 25, 5, 6, 4, 6) },
  { id: 'market-breadth', defaultLayout: at(0, 42, 4, 6, 2, 4) },
  { id: 'tv-widgets', defaultLayout: at(0, 31, 8, 11, 4, 8), transparent: true },
  { id: 'treasury-yields', defaultLayout: at(4, 42, 4, 6, 2, 5) },
  { id: 'crypto-fear-greed', defaultLayout: at(8, 42, 4, 6, 2, 5) },
];

export const CATALOGUE_IDS: ReadonlySet<string> = new Set(WIDGET_CATALOGUE.map((w) => w.id));
