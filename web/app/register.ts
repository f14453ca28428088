/** What the page registers before its first screen: every feature's texts and panel kinds. */
import { registerAllDictionaries } from './dictionaries';
import { registerPanelKinds } from './panels';

export function registerFeatures(): void {
  registerAllDictionaries();
  registerPanelKinds();
}
