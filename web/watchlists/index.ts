/**
 * The watchlists' public face. `useAssetStore` holds the lists, the active one, folders and
 * recently viewed; changes reach the server through its outbox.
 *
 * For other features (desks, templates, restores):
 *  - `setWatchlistSymbols(symbols, listIdOrName?)`: a list's symbols in that order (the active
 *    list when no list is named); the server gets the adds, the removals and the order.
 *  - `activateWatchlistByName(name)`: the list of that name becomes active; created when missing.
 *    Resolves with its id.
 */
import { useAssetStore } from './store/useAssetStore';

export { useAssetStore } from './store/useAssetStore';
export { WatchlistError, type WatchlistState } from './store/watchlistStore';
export { WATCHLIST_DICTIONARIES } from './i18n';
export { WatchlistQuickAdd } from './ui/WatchlistQuickAdd';
export { watchlistRows, folderSymbolCount, type WatchlistRow } from './logic/folders';
export { checkName, watchlistSymbol } from './logic/names';
export type { WatchlistFolder, WatchlistGroup, WatchlistItem } from './logic/types';
export { isLocalId } from './logic/types';

export function setWatchlistSymbols(symbols: string[], listIdOrName?: string): void {
  useAssetStore.getState().setSymbols(symbols, listIdOrName);
}

export function activateWatchlistByName(name: string): Promise<string> {
  return useAssetStore.getState().activateWatchlistByName(name);
}

export function recordRecentlyViewedAsset(asset: Parameters<ReturnType<typeof useAssetStore.getState>['addToRecentlyViewed']>[0]): void {
  useAssetStore.getState().addToRecentlyViewed(asset);
}
