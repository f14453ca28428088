/**
 * The page's asset store: the watchlist store wired to local storage, the API, the sync lock,
 * toasts and analytics; reset at sign-out, loaded after every sign-in, sent again when the
 * device comes back online, and re-read when another window writes the shared keys.
 */
import { analytics } from '../../foundation/analytics';
import { useConnectivityStore } from '../../foundation/connectivity/connectivityStore';
import { randomId } from '../../foundation/api/randomId';
import { translate } from '../../foundation/i18n/translate';
import { registerSessionEffects, useAuthStore } from '../../foundation/session';
import { readString, removeKey, writeString } from '../../foundation/storage/storage';
import { showToast } from '../../foundation/toasts/showToast';
import { watchlistApi } from '../api';
import { withWatchlistSyncLock } from './syncLock';
import { createWatchlistStore, STORE_KEYS } from './watchlistStore';

export const useAssetStore = createWatchlistStore({
  api: watchlistApi,
  storage: { read: (k) => readString(k), write: (k, v) => void writeString(k, v), remove: (k) => removeKey(k) },
  newKey: randomId,
  now: () => Date.now(),
  withSyncLock: withWatchlistSyncLock,
  notify: (kind, message) => showToast({ kind, message }),
  text: (key, params) => translate(`watchlists.${key}`, params),
  track: (event, props) => analytics.track(event, props),
});

const SHARED_KEYS = new Set<string>([STORE_KEYS.groups, STORE_KEYS.activeId, STORE_KEYS.outbox, STORE_KEYS.folders, STORE_KEYS.recent]);

registerSessionEffects({
  signedOut: () => useAssetStore.getState().reloadFromStorage(),
  userChanged: () => useAssetStore.getState().reloadFromStorage(),
  sessionApplied: () => void useAssetStore.getState().loadWatchlist(),
});

// This code may load after the session was applied (it comes with the main screen): load now.
if (useAuthStore.getState().isAuthenticated) void useAssetStore.getState().loadWatchlist();

// Back online (as the page's connectivity store sees it, so requests are allowed again): send
// what was queued, then merge what other windows did meanwhile.
useConnectivityStore.subscribe((state, previous) => {
  if (!state.isOnline || previous.isOnline) return;
  void useAssetStore
    .getState()
    .flush()
    .then(() => useAssetStore.getState().refreshPrices());
});

if (typeof window !== 'undefined') {
  // A window that comes to the front shows what the others changed.
  window.addEventListener('focus', () => {
    if (useAuthStore.getState().isAuthenticated) void useAssetStore.getState().refreshPrices();
  });
  window.addEventListener('storage', (event) => {
    if (event.key === null || SHARED_KEYS.has(event.key)) useAssetStore.getState().adoptStorage();
  });
}
