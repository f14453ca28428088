import { Briefcase } from 'lucide-react';
import type { PanelManifest } from '../foundation/panels/manifest';
import { PORTFOLIO_DICTIONARIES } from './i18n';

/** The user's portfolio: one panel. */
export const portfolioPanel: PanelManifest = {
  id: 'portfolio',
  component: 'portfolio',
  tabComponent: 'portfolioTab',
  icon: Briefcase,
  labelKey: 'tabs.portfolio',
  loadingKey: 'panels.loadingPortfolio',
  load: () => import('./PortfolioPanel'),
  instances: { kind: 'single', title: 'Portfolio' },
  commands: [
    { id: 'portfolio', triggers: ['PORT', 'PORTFOLIO', 'PRT'], label: 'Open Portfolio', hint: 'Holdings + performance', action: { type: 'open-panel', panel: 'portfolio' } },
  ],
  texts: PORTFOLIO_DICTIONARIES,
};
