/** What the page registers before its first screen; the main screen registers its own part as it loads. */
import { registerStartTexts } from './dictionaries';

export function registerFeatures(): void {
  registerStartTexts();
}
