/**
 * The preset desks (layout templates) and the derivation of a dashboard's three breakpoint
 * layouts from the widest one. The same derivation gives the dashboard its default layouts, so
 * a template looks on a narrow window exactly as the default desk does.
 */

import type { DashboardLayouts, LayoutItem } from './layoutTypes';
import { CATALOGUE_IDS } from './widgetCatalogue';

export type { DashboardLayouts, LayoutItem } from './layoutTypes';

export type TemplateId = 'macro' | 'crypto' | 'ibex' | 'earnings' | 'today' | 'flow';

export interface LayoutTemplate {
  id: TemplateId;
  name: { en: string; es: string };
  description: { en: string; es: string };
  /** Icon name, drawn by the desks feature. */
  icon: string;
  /** The widest breakpoint's items (12 columns). */
  items: readonly LayoutItem[];
  /** Symbols an empty watchlist is filled with when the template is applied; empty for none. */
  watchlistSeed: readonly string[];
}

export const BREAKPOINT_COLUMNS = { lg: 12, md: 10, sm: 6 } as const;

const MD_COLUMNS = BREAKPOINT_COLUMNS.md;
const MD_HALF = MD_COLUMNS / 2;
const SM_COLUMNS = BREAKPOINT_COLUMNS.sm;

function item(i: string, x: number, y: number, w: number, h: number, minW: number, minH: number): LayoutItem {
  return { i, x, y, w, h, minW, minH };
}

const heightOf = (entry: LayoutItem) => Math.max(entry.h, entry.minH ?? 0);

/**
 * The 10-column layout: wide widgets (10 columns or more) take a full row, the others pair up in
 * two halves; a row of two advances by the taller of the pair.
 */
export function packMedium(items: readonly LayoutItem[]): LayoutItem[] {
  const out: LayoutItem[] = [];
  let y = 0;
  let pendingLeftHeight: number | null = null;
  for (const entry of items) {
    const h = heightOf(entry);
    if (entry.w >= MD_COLUMNS) {
      if (pendingLeftHeight !== null) {
        y += pendingLeftHeight;
        pendingLeftHeight = null;
      }
      out.push({ ...entry, x: 0, y, w: MD_COLUMNS, h, minW: Math.min(entry.minW ?? MD_COLUMNS, MD_COLUMNS) });
      y += h;
    } else if (pendingLeftHeight === null) {
      out.push({ ...entry, x: 0, y, w: MD_HALF, h, minW: Math.min(entry.minW ?? MD_HALF, MD_HALF) });
      pendingLeftHeight = h;
    } else {
      out.push({ ...entry, x: MD_HALF, y, w: MD_HALF, h, minW: Math.min(entry.minW ?? MD_HALF, MD_HALF) });
      y += Math.max(pendingLeftHeight, h);
      pendingLeftHeight = null;
    }
  }
  return out;
}

/** The 6-column layout: every widget full width, one under the other, no minimum width. */
export function stackSmall(items: readonly LayoutItem[]): LayoutItem[] {
  let y = 0;
  return items.map((entry) => {
    const h = heightOf(entry);
    const placed: LayoutItem = { i: entry.i, x: 0, y, w: SM_COLUMNS, h };
    if (entry.minH !== undefined) placed.minH = entry.minH;
    y += h;
    return placed;
  });
}

/** The three breakpoint layouts of a widest-breakpoint item list (`lg` kept as given). */
export function deriveLayouts(items: readonly LayoutItem[]): DashboardLayouts {
  // A template leaves widgets out on purpose: every widget of today's catalogue counts as known,
  // so only widgets added later join a desk made from it.
  const knownWidgetIds = [...new Set([...CATALOGUE_IDS, ...items.map((entry) => entry.i)])];
  return { lg: items.map((entry) => ({ ...entry })), md: packMedium(items), sm: stackSmall(items), knownWidgetIds };
}

export const LAYOUT_TEMPLATES: readonly LayoutTemplate[] = [
  {
    id: 'macro',
    name: { en: 'Macro Desk', es: 'Mesa macro' },
    description: {
      en: 'Yields, FX, energy and central-bank events at a glance.',
      es: 'Rendimientos, divisas, energía y bancos centrales de un vistazo.',
    },
    icon: 'Globe',
    items: [
      item('macro-dashboard', 0, 0, 12, 6, 6, 5),
      item('global-markets', 0, 6, 12, 5, 6, 5),
      item('treasury-yields', 0, 11, 4, 5, 2, 4),
      item('commodities-forex', 4, 11, 4, 5, 3, 4),
      item('energy-panel', 8, 11, 4, 5, 3, 4),
      item('economic-events', 0, 16, 4, 6, 2, 4),
      item('fomc-countdown', 4, 16, 4, 6, 2, 4),
      item('news', 8, 16, 4, 6, 2, 4),
    ],
    watchlistSeed: ['^GSPC', '^VIX', '^TNX', 'DX-Y.NYB', 'GC=F', 'CL=F', 'EURUSD=X'],
  },
  {
    id: 'crypto',
    name: { en: 'Crypto Trader', es: 'Trader cripto' },
    description: {
      en: 'Majors, on-chain TVL, fear & greed, prediction markets.',
      es: 'Principales criptos, TVL on-chain, miedo y codicia, mercados de predicción.',
    },
    icon: 'Bitcoin',
    items: [
      item('crypto', 0, 0, 3, 4, 2, 3),
      item('crypto-fear-greed', 3, 0, 3, 4, 2, 3),
      item('tv-widgets', 6, 0, 6, 10, 4, 6),
      item('onchain-panel', 0, 4, 6, 10, 6, 9),
      item('prediction-markets', 0, 14, 6, 6, 2, 4),
      item('news', 6, 10, 6, 10, 2, 4),
      item('global-markets', 0, 20, 12, 5, 6, 5),
    ],
    watchlistSeed: ['BTC-USD', 'ETH-USD', 'SOL-USD', 'AVAX-USD', 'LINK-USD'],
  },
  {
    id: 'ibex',
    name: { en: 'IBEX Desk', es: 'Mesa IBEX' },
    description: {
      en: 'IBEX 35 + European movers, sectors, ECB calendar.',
      es: 'IBEX 35 + valores europeos, sectores, calendario del BCE.',
    },
    icon: 'Building2',
    items: [
      item('indices', 0, 0, 12, 5, 6, 3),
      item('movers', 0, 5, 6, 7, 3, 4),
      item('sectors', 6, 5, 6, 7, 4, 4),
      item('watchlist', 0, 12, 4, 7, 2, 3),
      item('economic-events', 4, 12, 4, 7, 2, 3),
      item('news', 8, 12, 4, 7, 2, 4),
    ],
    watchlistSeed: ['^IBEX', 'ITX.MC', 'SAN.MC', 'BBVA.MC', 'IBE.MC', 'REP.MC'],
  },
  {
    id: 'earnings',
    name: { en: 'Earnings Calendar Desk', es: 'Mesa de resultados' },
    description: {
      en: 'Upcoming earnings, IPOs, dividends + AI digest.',
      es: 'Próximos resultados, OPV, dividendos + resumen de IA.',
    },
    icon: 'CalendarClock',
    items: [
      item('earnings', 0, 0, 6, 7, 2, 4),
      item('ai-summary', 6, 0, 6, 9, 3, 6),
      item('ipo-calendar', 0, 7, 3, 6, 2, 4),
      item('dividend-calendar', 3, 7, 3, 6, 2, 4),
      item('insider-activity', 0, 13, 6, 7, 3, 5),
      item('politician-trades', 6, 9, 6, 5, 2, 4),
      item('news', 6, 14, 6, 6, 2, 4),
    ],
    watchlistSeed: ['NVDA', 'AAPL', 'MSFT', 'AMZN', 'META'],
  },
  {
    id: 'today',
    name: { en: 'Today', es: 'Hoy' },
    description: {
      en: 'Overnight movers, fired alerts and your AI morning brief — your pre-market routine in one panel.',
      es: 'Movimientos nocturnos, alertas disparadas y tu resumen matinal de IA: tu rutina previa a la apertura en un panel.',
    },
    icon: 'Sun',
    items: [
      item('overnight-movers', 0, 0, 6, 8, 3, 5),
      item('triggered-alerts-today', 6, 0, 6, 4, 3, 3),
      item('morning-brief-inline', 0, 8, 12, 6, 6, 4),
      item('news', 0, 14, 12, 6, 6, 4),
    ],
    watchlistSeed: [],
  },
  {
    id: 'flow',
    name: { en: 'Flow Command Center', es: 'Centro de flujos' },
    description: {
      en: 'Unusual options, market tide, dark pool prints and open-interest changes side by side.',
      es: 'Opciones inusuales, marea del mercado, operaciones en dark pools y cambios de interés abierto.',
    },
    icon: 'Activity',
    items: [
      item('unusual-options', 0, 0, 6, 7, 3, 6),
      item('market-tide', 6, 0, 6, 7, 3, 6),
      item('dark-pool-prints', 0, 7, 6, 7, 3, 6),
      item('oi-change', 6, 7, 6, 7, 3, 6),
      item('movers', 0, 14, 6, 7, 3, 4),
      item('indices', 6, 14, 6, 5, 4, 3),
    ],
    watchlistSeed: ['SPY', 'QQQ', 'NVDA', 'AAPL', 'TSLA'],
  },
];

/** The two templates the picker and the desk step offer. */
export const PICKER_TEMPLATE_IDS: readonly TemplateId[] = ['macro', 'crypto'];

export function findTemplate(id: unknown): LayoutTemplate | null {
  return LAYOUT_TEMPLATES.find((template) => template.id === id) ?? null;
}

/** The template's name in the interface language: Spanish when asked for, English otherwise. */
export function templateName(template: LayoutTemplate, language: string): string {
  return language === 'es' ? template.name.es : template.name.en;
}

export function templateDescription(template: LayoutTemplate, language: string): string {
  return language === 'es' ? template.description.es : template.description.en;
}

function sameItems(a: readonly LayoutItem[], b: readonly LayoutItem[]): boolean {
  if (a.length !== b.length) return false;
  return a.every((left, index) => {
    const right = b[index];
    if (!right) return false;
    return (
      left.i === right.i && left.x === right.x && left.y === right.y && left.w === right.w && left.h === right.h &&
      left.minW === right.minW && left.minH === right.minH
    );
  });
}

/** True when two layouts hold the same items field by field on every breakpoint. */
export function sameLayouts(a: DashboardLayouts, b: DashboardLayouts): boolean {
  return sameItems(a.lg, b.lg) && sameItems(a.md, b.md) && sameItems(a.sm, b.sm);
}

/** The template whose derived layouts equal the given ones, if any. */
export function templateOfLayouts(layouts: DashboardLayouts): LayoutTemplate | null {
  return LAYOUT_TEMPLATES.find((template) => sameLayouts(deriveLayouts(template.items), layouts)) ?? null;
}

function isLayoutItem(value: unknown): value is LayoutItem {
  if (typeof value !== 'object' || value === null) return false;
  const v = value as Record<string, unknown>;
  const num = (n: unknown) => typeof n === 'number' && Number.isFinite(n);
  return (
    typeof v.i === 'string' && num(v.x) && num(v.y) && num(v.w) && num(v.h) &&
    (v.minW === undefined || num(v.minW)) && (v.minH === undefined || num(v.minH))
  );
}

/** Shape check of a stored `DashboardLayouts`. */
export function isDashboardLayouts(value: unknown): value is DashboardLayouts {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return false;
  const v = value as Record<string, unknown>;
  return (['lg', 'md', 'sm'] as const).every((bp) => Array.isArray(v[bp]) && (v[bp] as unknown[]).every(isLayoutItem));
}
