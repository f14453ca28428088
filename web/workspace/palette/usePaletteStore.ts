/** The page's command palette store, its recent commands kept in local storage. */
import { CHROME_KEYS } from '../../foundation/storage/keys';
import { readString, removeKey, writeJson } from '../../foundation/storage/storage';
import { createPaletteStore } from './paletteStore';

export const usePaletteStore = createPaletteStore({
  recentsStorage: {
    read: () => readString(CHROME_KEYS.commandRecents),
    write: (recents) => {
      writeJson(CHROME_KEYS.commandRecents, recents);
    },
    clear: () => removeKey(CHROME_KEYS.commandRecents),
  },
});
