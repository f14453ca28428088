/** Which desk dialog is open; one at a time, opened from the switcher, the palette or events. */
import { create } from 'zustand';

export type DeskDialog = 'create' | 'manage' | 'picker' | null;

export const useDeskDialogs = create<{ open: DeskDialog; show: (dialog: DeskDialog) => void }>((set) => ({
  open: null,
  show: (dialog) => set({ open: dialog }),
}));
