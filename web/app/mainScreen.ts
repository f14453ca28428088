/**
 * What the main screen needs registered before it renders: its texts and the panel kinds with
 * theirs. Loaded with the main screen's code, so the start-up screens never carry it.
 */
import { ASSISTANT_DICTIONARIES } from '../assistant/i18n';
import { DESKS_DICTIONARIES } from '../desks/i18n';
import { preloadBundledPanels } from '../foundation/panels/registry';
import { registerDictionaries } from '../foundation/i18n/dictionaries';
import { EXPLORER_DICTIONARIES } from '../explorer/i18n';
import { WATCHLIST_DICTIONARIES } from '../watchlists/i18n';
import { WORKSPACE_DICTIONARIES } from '../workspace/i18n';
import { registerPanelKinds } from './panels';

export function registerMainScreen(): void {
  registerDictionaries({ owner: 'workspace', dictionaries: WORKSPACE_DICTIONARIES });
  registerDictionaries({ owner: 'assistant', dictionaries: ASSISTANT_DICTIONARIES });
  registerDictionaries({ owner: 'desks', dictionaries: DESKS_DICTIONARIES });
  registerDictionaries({ owner: 'watchlists', dictionaries: WATCHLIST_DICTIONARIES });
  registerDictionaries({ owner: 'explorer', dictionaries: EXPLORER_DICTIONARIES });
  registerPanelKinds();
}

/** Registers the main screen and loads the panels that come with it. */
export async function prepareMainScreen(): Promise<void> {
  registerMainScreen();
  // Loaded here, not with the texts: connecting the features loads their stores.
  const { linkFeatures } = await import('./featureLinks');
  linkFeatures();
  await preloadBundledPanels();
}
