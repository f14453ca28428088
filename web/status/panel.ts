import { Activity } from 'lucide-react';
import type { PanelManifest } from '../foundation/panels/manifest';
import { STATUS_DICTIONARIES } from './i18n';

/** The service status monitor: one panel. */
export const statusPanel: PanelManifest = {
  id: 'status',
  component: 'status',
  tabComponent: 'statusTab',
  icon: Activity,
  labelKey: 'tabs.status',
  loadingKey: 'panels.loadingStatus',
  load: () => import('./StatusPanel'),
  instances: { kind: 'single', title: 'Status' },
  commands: [
    { id: 'status', triggers: ['STATUS', 'HEALTH', 'DIAG'], label: 'System Status', hint: 'Live endpoint health monitor', action: { type: 'open-panel', panel: 'status' } },
  ],
  texts: STATUS_DICTIONARIES,
};
