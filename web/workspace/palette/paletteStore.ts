/** The command palette's state: open or not, the query, the selection and the stored recents. */
import { create } from 'zustand';
import { CHROME_KEYS } from '../../foundation/storage/keys';
import { readString, removeKey, writeJson } from '../../foundation/storage/storage';
import { pushRecent, readRecents, type PaletteRecent } from './recents';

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

export const usePaletteStore = create<PaletteState>((set, get) => ({
  open: false,
  query: '',
  selectedIndex: 0,
  recents: readRecents(readString(CHROME_KEYS.commandRecents)),
  openPalette: (query = '') => set({ open: true, query, selectedIndex: 0 }),
  closePalette: () => set({ open: false, query: '', selectedIndex: 0 }),
  toggle: () => (get().open ? get().closePalette() : get().openPalette()),
  setQuery: (text) => set({ query: text, selectedIndex: 0 }),
  setSelectedIndex: (index) => set({ selectedIndex: Math.max(0, index) }),
  pushRecent: (entry, now = Date.now()) => {
    const recents = pushRecent(get().recents, { ...entry, executedAt: now });
    set({ recents });
    writeJson(CHROME_KEYS.commandRecents, recents);
  },
  clearRecents: () => {
    set({ recents: [] });
    removeKey(CHROME_KEYS.commandRecents);
  },
}));
