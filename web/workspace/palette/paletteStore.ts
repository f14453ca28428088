/** The command palette's state: open or not, the query, the selection and the stored recents. */
import { create, type StoreApi, type UseBoundStore } from 'zustand';
import { pushRecent, readRecents, type PaletteRecent } from './recents';

/** Where the recent commands are kept between runs. */
export interface PaletteRecentsStorage {
  /** The stored list as written, or null when none is stored. */
  read: () => string | null;
  write: (recents: PaletteRecent[]) => void;
  clear: () => void;
}

export interface PaletteDeps {
  recentsStorage: PaletteRecentsStorage;
}

export interface PaletteState {
  open: boolean;
  query: string;
  selectedIndex: number;
  recents: PaletteRecent[];
  openPalette: (query?: string) => void;
  closePalette: () => void;
  toggle: () => void;
  setQuery: (text: string) => void;
  setSelectedIndex: (index: number) => void;
  pushRecent: (entry: Omit<PaletteRecent, 'executedAt'>, now?: number) => void;
  clearRecents: () => void;
}

export function createPaletteStore({ recentsStorage }: PaletteDeps): UseBoundStore<StoreApi<PaletteState>> {
  return create<PaletteState>((set, get) => ({
    open: false,
    query: '',
    selectedIndex: 0,
    recents: readRecents(recentsStorage.read()),
    openPalette: (query = '') => set({ open: true, query, selectedIndex: 0 }),
    closePalette: () => set({ open: false, query: '', selectedIndex: 0 }),
    toggle: () => (get().open ? get().closePalette() : get().openPalette()),
    setQuery: (text) => set({ query: text, selectedIndex: 0 }),
    setSelectedIndex: (index) => set({ selectedIndex: Math.max(0, index) }),
    pushRecent: (entry, now = Date.now()) => {
      const recents = pushRecent(get().recents, { ...entry, executedAt: now });
      set({ recents });
      recentsStorage.write(recents);
    },
    clearRecents: () => {
      set({ recents: [] });
      recentsStorage.clear();
    },
  }));
}
