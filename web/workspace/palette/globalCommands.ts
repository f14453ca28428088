/**
 * The palette's global commands: one list, matched by trigger words and label. Rows whose
 * feature has not landed are kept here with their action but stay out of the palette.
 */
import type { SingletonPanelId } from '../panelRegistry';
import type { PaletteFeature } from './features';

export type GlobalAction =
  | { type: 'open-panel'; panel: SingletonPanelId }
  | { type: 'focus-dashboard-view'; view: string }
  | { type: 'focus-widget'; widget: string }
  | { type: 'open-template-picker' };

export interface GlobalCommand {
  id: string;
  /** Upper-case words that call the command. */
  triggers: readonly string[];
  /** English label and hint; the localized ones live under commandPalette.cmd / cmdHint. */
  label: string;
  hint: string;
  action: GlobalAction;
  requires?: PaletteFeature;
}

export const GLOBAL_COMMANDS: readonly GlobalCommand[] = [
  { id: 'dashboard', triggers: ['DASH', 'DASHBOARD', 'HOME'], label: 'Open Dashboard', hint: 'Markets overview', action: { type: 'open-panel', panel: 'dashboard' } },
  { id: 'wei', triggers: ['WEI', 'WORLDINDEX', 'INDICES'], label: 'World Equity Index Dashboard', hint: 'Global equity indices snapshot', action: { type: 'focus-dashboard-view', view: 'world-equity-index' }, requires: 'dashboardFocus' },
  { id: 'eco', triggers: ['ECO', 'CALENDAR', 'ECON'], label: 'Economic Calendar', hint: 'Macro events + central banks', action: { type: 'focus-dashboard-view', view: 'economic-calendar' }, requires: 'dashboardFocus' },
  { id: 'portfolio', triggers: ['PORT', 'PORTFOLIO', 'PRT'], label: 'Open Portfolio', hint: 'Holdings + performance', action: { type: 'open-panel', panel: 'portfolio' } },
  { id: 'earnings', triggers: ['EARN', 'EARNINGS'], label: 'Earnings Calendar', hint: 'Upcoming earnings releases', action: { type: 'open-panel', panel: 'earnings-calendar' } },
  { id: 'settings', triggers: ['SET', 'SETTINGS', 'PREFS'], label: 'Settings', hint: 'App preferences', action: { type: 'open-panel', panel: 'settings' } },
  { id: 'status', triggers: ['STATUS', 'HEALTH', 'DIAG'], label: 'System Status', hint: 'Live endpoint health monitor', action: { type: 'open-panel', panel: 'status' } },
  { id: 'energy', triggers: ['ENERGY', 'WPSR', 'NATGAS'], label: 'Energy Panel', hint: 'WTI · Brent · WPSR · NatGas storage', action: { type: 'focus-widget', widget: 'energy-panel' }, requires: 'dashboardFocus' },
  { id: 'onchain', triggers: ['ONCHAIN', 'ON-CHAIN', 'CRYPTO-ONCHAIN'], label: 'On-Chain Panel', hint: 'TVL · revenue · ETH gas · stablecoins', action: { type: 'focus-widget', widget: 'onchain-panel' }, requires: 'dashboardFocus' },
  { id: 'heatmap', triggers: ['HEATMAP', 'HM', 'SECTORS'], label: 'Sector Heatmap', hint: 'S&P 500 / IBEX35 / Euro Stoxx 50', action: { type: 'focus-widget', widget: 'sector-heatmap' }, requires: 'dashboardFocus' },
  { id: 'movers', triggers: ['MOVERS', 'MOV'], label: 'Movers Panel', hint: 'Pre-market · unusual volume · 52w extremes', action: { type: 'focus-widget', widget: 'movers' }, requires: 'dashboardFocus' },
  { id: 'templates', triggers: ['TEMPLATES', 'TEMPLATE', 'PRESETS', 'LAYOUT', 'DESK'], label: 'Layout templates', hint: 'Macro · Crypto · IBEX · Earnings preset desks', action: { type: 'open-template-picker' }, requires: 'templates' },
];
