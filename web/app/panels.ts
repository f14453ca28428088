/**
 * Every panel kind of this build, in palette order. Adding a panel: a feature folder with its
 * `panel.ts`, and one line here.
 */
import { assetPanel } from '../asset/panel';
import { botPortfolioPanel } from '../bot-portfolio/panel';
import { dashboardPanel } from '../dashboard/panel';
import { earningsCalendarPanel } from '../earnings-calendar/panel';
import { registerDictionaries } from '../foundation/i18n/dictionaries';
import type { PanelManifest } from '../foundation/panels/manifest';
import { registerPanels } from '../foundation/panels/registry';
import { portfolioPanel } from '../portfolio/panel';
import { researchPanel } from '../research/panel';
import { settingsPanel } from '../settings/panel';
import { statusPanel } from '../status/panel';

export const PANELS: readonly PanelManifest[] = [
  dashboardPanel,
  portfolioPanel,
  earningsCalendarPanel,
  settingsPanel,
  statusPanel,
  botPortfolioPanel,
  researchPanel,
  assetPanel,
];

/** Registers the panel kinds and their texts. */
export function registerPanelKinds(): void {
  registerPanels(PANELS);
  for (const panel of PANELS) registerDictionaries({ owner: `panel:${panel.id}`, dictionaries: panel.texts });
}
