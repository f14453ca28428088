import { Settings } from 'lucide-react';
import type { PanelManifest } from '../foundation/panels/manifest';
import { SETTINGS_DICTIONARIES } from './i18n';

/** The app's settings: one panel. */
export const settingsPanel: PanelManifest = {
  id: 'settings',
  component: 'settings',
  tabComponent: 'settingsTab',
  icon: Settings,
  labelKey: 'tabs.settings',
  loadingKey: 'panels.loadingSettings',
  load: () => import('./SettingsPanel'),
  instances: { kind: 'single', title: 'Settings' },
  commands: [
    { id: 'settings', triggers: ['SET', 'SETTINGS', 'PREFS'], label: 'Settings', hint: 'App preferences', action: { type: 'open-panel', panel: 'settings' } },
  ],
  texts: SETTINGS_DICTIONARIES,
};
