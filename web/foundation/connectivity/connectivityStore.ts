/** Whether the device is online, and whether it has just come back. */
import { create } from 'zustand';

export interface ConnectivityState {
  isOnline: boolean;
  /** Set when the state returns to online after having been offline; cleared by the banner. */
  wasOffline: boolean;
  /** Milliseconds of the last return to online. */
  lastOnlineAt: number | null;
  setOnline: (online: boolean) => void;
  clearWasOffline: () => void;
}

function initialOnline(): boolean {
  return typeof navigator === 'undefined' ? true : navigator.onLine !== false;
}

export const useConnectivityStore = create<ConnectivityState>((set, get) => ({
  isOnline: initialOnline(),
  wasOffline: false,
  lastOnlineAt: null,
  setOnline: (online) => {
    if (get().isOnline === online) return;
    if (online) set({ isOnline: true, wasOffline: true, lastOnlineAt: Date.now() });
    else set({ isOnline: false });
  },
  clearWasOffline: () => set({ wasOffline: false }),
}));

export function isOnline(): boolean {
  return useConnectivityStore.getState().isOnline;
}
