import { BookOpen } from 'lucide-react';
import type { PanelManifest } from '../foundation/panels/manifest';
import { RESEARCH_DICTIONARIES } from './i18n';

/** Research: one panel. */
export const researchPanel: PanelManifest = {
  id: 'research',
  component: 'research',
  tabComponent: 'researchTab',
  icon: BookOpen,
  labelKey: 'tabs.research',
  loadingKey: 'panels.loadingResearch',
  load: () => import('./ResearchPanel'),
  instances: { kind: 'single', title: 'Research' },
  commands: [],
  texts: RESEARCH_DICTIONARIES,
};
