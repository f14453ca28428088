/** Whether the keyboard-shortcut sheet is open. */
import { create } from 'zustand';

export interface ShortcutSheetState {
  open: boolean;
  openSheet: () => void;
  closeSheet: () => void;
  toggle: () => void;
}

export const useShortcutSheetStore = create<ShortcutSheetState>((set, get) => ({
  open: false,
  openSheet: () => set({ open: true }),
  closeSheet: () => set({ open: false }),
  toggle: () => set({ open: !get().open }),
}));
