import { LayoutDashboard } from 'lucide-react';
import type { PanelManifest } from '../foundation/panels/manifest';
import { installFocusRecorder } from './grid/focusRequests';
import { DASHBOARD_DICTIONARIES } from './i18n';

/** The market dashboard: one panel, loaded with the main screen. */
export const dashboardPanel: PanelManifest = {
  id: 'dashboard',
  component: 'dashboard',
  tabComponent: 'dashboardTab',
  icon: LayoutDashboard,
  labelKey: 'tabs.dashboard',
  loadingKey: null,
  load: () => import('./DashboardPanel'),
  instances: { kind: 'single', title: 'Dashboard' },
  commands: [
    { id: 'dashboard', triggers: ['DASH', 'DASHBOARD', 'HOME'], label: 'Open Dashboard', hint: 'Markets overview', action: { type: 'open-panel', panel: 'dashboard' } },
    { id: 'wei', triggers: ['WEI', 'WORLDINDEX', 'INDICES'], label: 'World Equity Index Dashboard', hint: 'Global equity indices snapshot', action: { type: 'focus-dashboard-view', view: 'world-equity-index' }, requires: 'dashboardWei' },
    { id: 'eco', triggers: ['ECO', 'CALENDAR', 'ECON'], label: 'Economic Calendar', hint: 'Macro events + central banks', action: { type: 'focus-dashboard-view', view: 'economic-calendar' }, requires: 'dashboardEco' },
    { id: 'energy', triggers: ['ENERGY', 'WPSR', 'NATGAS'], label: 'Energy Panel', hint: 'WTI · Brent · WPSR · NatGas storage', action: { type: 'focus-widget', widget: 'energy-panel' }, requires: 'dashboardEnergy' },
    { id: 'onchain', triggers: ['ONCHAIN', 'ON-CHAIN', 'CRYPTO-ONCHAIN'], label: 'On-Chain Panel', hint: 'TVL · revenue · ETH gas · stablecoins', action: { type: 'focus-widget', widget: 'onchain-panel' }, requires: 'dashboardOnchain' },
    { id: 'heatmap', triggers: ['HEATMAP', 'HM', 'SECTORS'], label: 'Sector Heatmap', hint: 'S&P 500 / IBEX35 / Euro Stoxx 50', action: { type: 'focus-widget', widget: 'sector-heatmap' }, requires: 'dashboardHeatmap' },
    { id: 'movers', triggers: ['MOVERS', 'MOV'], label: 'Movers Panel', hint: 'Pre-market · unusual volume · 52w extremes', action: { type: 'focus-widget', widget: 'movers' }, requires: 'dashboardMovers' },
    { id: 'templates', triggers: ['TEMPLATES', 'TEMPLATE', 'PRESETS', 'LAYOUT', 'DESK'], label: 'Layout templates', hint: 'Macro · Crypto · IBEX · Earnings preset desks', action: { type: 'open-template-picker' }, requires: 'templates' },
  ],
  texts: DASHBOARD_DICTIONARIES,
};

// The palette opens the Dashboard and asks for a view at once, before the panel's code mounts:
// keep the last request for the panel (this module loads with the main screen).
installFocusRecorder();
