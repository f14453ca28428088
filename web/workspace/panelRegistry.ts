/**
 * The closed table of panel kinds the dock may hold, and the checks every stored or dropped
 * panel descriptor passes. The id alone decides the kind: the fixed singleton ids, or
 * `<TYPE>-<SYMBOL>` for an asset panel.
 */
import { ASSET_TYPES, readAssetRef, type AssetRef, type AssetType } from './assetRef';

export type PanelParams = Record<string, unknown>;

/** The unit stored and restored for every dock tab. */
export interface PanelDescriptor {
  id: string;
  component: string;
  tabComponent: string;
  title: string;
  params: PanelParams;
}

export type SingletonPanelId =
  | 'dashboard'
  | 'settings'
  | 'status'
  | 'portfolio'
  | 'bot-portfolio'
  | 'earnings-calendar'
  | 'research';

export interface PanelKind {
  component: string;
  tabComponent: string;
  /** Dictionary key of the tab label; asset tabs show their symbol instead. */
  labelKey: string | null;
  /** Dictionary key of the placeholder shown while the panel's code loads; null when bundled. */
  loadingKey: string | null;
}

export interface SingletonPanelKind extends PanelKind {
  id: SingletonPanelId;
  /** The title as stored (English, never localized). */
  title: string;
}

export const SINGLETON_PANELS: Readonly<Record<SingletonPanelId, SingletonPanelKind>> = {
  dashboard: { id: 'dashboard', component: 'dashboard', tabComponent: 'dashboardTab', title: 'Dashboard', labelKey: 'tabs.dashboard', loadingKey: null },
  settings: { id: 'settings', component: 'settings', tabComponent: 'settingsTab', title: 'Settings', labelKey: 'tabs.settings', loadingKey: 'panels.loadingSettings' },
  status: { id: 'status', component: 'status', tabComponent: 'statusTab', title: 'Status', labelKey: 'tabs.status', loadingKey: 'panels.loadingStatus' },
  portfolio: { id: 'portfolio', component: 'portfolio', tabComponent: 'portfolioTab', title: 'Portfolio', labelKey: 'tabs.portfolio', loadingKey: 'panels.loadingPortfolio' },
  'bot-portfolio': { id: 'bot-portfolio', component: 'botPortfolio', tabComponent: 'botPortfolioTab', title: 'AI Portfolio', labelKey: 'botPortfolio.tab.title', loadingKey: 'panels.loadingBotPortfolio' },
  'earnings-calendar': { id: 'earnings-calendar', component: 'earningsCalendar', tabComponent: 'earningsCalendarTab', title: 'Earnings Calendar', labelKey: 'tabs.earnings', loadingKey: 'panels.loadingEarningsCalendar' },
  research: { id: 'research', component: 'research', tabComponent: 'researchTab', title: 'Research', labelKey: 'tabs.research', loadingKey: 'panels.loadingResearch' },
};

export const ASSET_PANEL: PanelKind = { component: 'asset', tabComponent: 'assetTab', labelKey: null, loadingKey: 'panels.loadingAsset' };

/** Every kind, keyed by its content component. */
export const PANEL_KINDS_BY_COMPONENT: ReadonlyMap<string, PanelKind> = new Map<string, PanelKind>([
  ...Object.values(SINGLETON_PANELS).map((kind) => [kind.component, kind] as const),
  [ASSET_PANEL.component, ASSET_PANEL],
]);

export function isSingletonPanelId(id: string): id is SingletonPanelId {
  return Object.prototype.hasOwnProperty.call(SINGLETON_PANELS, id);
}

/** Splits an asset panel id: the first "-" after a known asset type. */
export function parseAssetPanelId(id: string): { type: AssetType; symbol: string } | null {
  const dash = id.indexOf('-');
  if (dash <= 0) return null;
  const type = id.slice(0, dash);
  if (!(ASSET_TYPES as readonly string[]).includes(type)) return null;
  return { type: type as AssetType, symbol: id.slice(dash + 1) };
}

export function assetPanelId(asset: Pick<AssetRef, 'type' | 'symbol'>): string {
  return `${asset.type}-${asset.symbol}`;
}

/** The kind an id stands for, or null when the id is not a panel kind at all. */
export function panelKindOf(id: string): PanelKind | null {
  if (isSingletonPanelId(id)) return SINGLETON_PANELS[id];
  return parseAssetPanelId(id) ? ASSET_PANEL : null;
}

export function singletonDescriptor(id: SingletonPanelId): PanelDescriptor {
  const kind = SINGLETON_PANELS[id];
  return { id, component: kind.component, tabComponent: kind.tabComponent, title: kind.title, params: {} };
}

/** The descriptor of an asset panel; the asset is expected to be normalized already. */
export function assetDescriptor(asset: AssetRef): PanelDescriptor {
  return {
    id: assetPanelId(asset),
    component: ASSET_PANEL.component,
    tabComponent: ASSET_PANEL.tabComponent,
    title: asset.symbol,
    params: { asset },
  };
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/**
 * The asset parameter of an asset panel, checked against its id. A missing asset is derived from
 * the id; one that names another type or symbol than the id, or is not an asset, is refused.
 */
function assetParams(id: string, params: Record<string, unknown>): PanelParams | null {
  const fromId = parseAssetPanelId(id);
  if (!fromId) return null;
  if (params.asset === undefined) {
    const derived = readAssetRef({ symbol: fromId.symbol, type: fromId.type });
    if (!derived || derived.symbol !== fromId.symbol) return null;
    return { ...params, asset: derived };
  }
  const asset = readAssetRef(params.asset);
  if (!asset || asset.type !== fromId.type || asset.symbol !== fromId.symbol) return null;
  return params;
}

/**
 * Checks one descriptor from storage or elsewhere outside the page: a known id, the registry's
 * component and tab component for it, a text title and an object of parameters. Returns the
 * descriptor to use (an asset panel may gain its derived asset), or null when it is refused.
 */
export function validateDescriptor(value: unknown): PanelDescriptor | null {
  if (!isPlainObject(value)) return null;
  const { id, component, tabComponent, title, params } = value;
  if (typeof id !== 'string' || typeof title !== 'string' || !isPlainObject(params)) return null;
  const kind = panelKindOf(id);
  if (!kind || component !== kind.component || tabComponent !== kind.tabComponent) return null;
  const checkedParams = kind === ASSET_PANEL ? assetParams(id, params) : params;
  if (!checkedParams) return null;
  return { id, component: kind.component, tabComponent: kind.tabComponent, title, params: checkedParams };
}

/**
 * Reads the stored open-tab list: one refused element refuses the whole list (null). An id listed
 * twice keeps its first entry, as the dock can hold each panel only once.
 */
export function parseOpenTabs(text: string): PanelDescriptor[] | null {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return null;
  }
  if (!Array.isArray(parsed)) return null;
  const list: PanelDescriptor[] = [];
  const seen = new Set<string>();
  for (const element of parsed) {
    const descriptor = validateDescriptor(element);
    if (!descriptor) return null;
    if (seen.has(descriptor.id)) continue;
    seen.add(descriptor.id);
    list.push(descriptor);
  }
  return list;
}
