import { Bot } from 'lucide-react';
import type { PanelManifest } from '../foundation/panels/manifest';
import { BOT_PORTFOLIO_DICTIONARIES } from './i18n';

/** The AI portfolio: one panel. */
export const botPortfolioPanel: PanelManifest = {
  id: 'bot-portfolio',
  component: 'botPortfolio',
  tabComponent: 'botPortfolioTab',
  icon: Bot,
  labelKey: 'botPortfolio.tab.title',
  loadingKey: 'panels.loadingBotPortfolio',
  load: () => import('./BotPortfolioPanel'),
  instances: { kind: 'single', title: 'AI Portfolio' },
  commands: [],
  texts: BOT_PORTFOLIO_DICTIONARIES,
};
