/**
 * Feeds the connectivity store from the window's online/offline events. Going offline shows at
 * once; coming back waits ONLINE_DEBOUNCE_MS so a flapping link does not flash the banner.
 */
import { useConnectivityStore } from './connectivityStore';

export const ONLINE_DEBOUNCE_MS = 1500;

/** Starts listening; returns the function that stops. */
export function startConnectivityMonitor(target: Window = window): () => void {
  const store = useConnectivityStore.getState();
  store.setOnline(target.navigator.onLine !== false);
  let pendingOnline: ReturnType<typeof setTimeout> | null = null;

  const cancelPending = () => {
    if (pendingOnline !== null) clearTimeout(pendingOnline);
    pendingOnline = null;
  };
  const onOffline = () => {
    cancelPending();
    useConnectivityStore.getState().setOnline(false);
  };
  const onOnline = () => {
    cancelPending();
    pendingOnline = setTimeout(() => {
      pendingOnline = null;
      useConnectivityStore.getState().setOnline(true);
    }, ONLINE_DEBOUNCE_MS);
  };

  target.addEventListener('offline', onOffline);
  target.addEventListener('online', onOnline);
  return () => {
    cancelPending();
    target.removeEventListener('offline', onOffline);
    target.removeEventListener('online', onOnline);
  };
}
