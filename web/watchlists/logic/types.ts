/** The watchlist records kept in the page and in local storage. */
import type { AssetRef } from '../../market';

/** An asset in a watchlist, with the quote fields the server adds. */
export interface WatchlistItem extends AssetRef {
  price?: number;
  changePercent?: number;
}

export interface WatchlistGroup {
  /** Server id, or "local-…" for a list the server does not have yet. */
  id: string;
  name: string;
  symbols: WatchlistItem[];
  /** Normalized symbol → server item id. */
  itemIdMap: Record<string, string>;
  /** A local list waiting to reach the server; drawn with an amber dot. */
  pendingSync?: boolean;
  /** The server's revision of this list when last seen; a reply carrying an older one is stale. */
  revision?: number;
}

export interface WatchlistFolder {
  id: string;
  name: string;
  parentId: string | null;
  /** Symbols, no duplicates. */
  items: string[];
  expanded: boolean;
}

/** A list as the server sends it (after the reply parser). */
export interface ServerWatchlist {
  id: string;
  name: string;
  revision: number;
  items: ServerWatchlistItem[];
}

export interface ServerWatchlistItem {
  id: string;
  symbol: string;
  name: string | null;
  assetType: string | null;
  currentPrice: number | null;
  dayChangePercent: number | null;
  currency: string | null;
  exchange: string | null;
}

export const LOCAL_ID_PREFIX = 'local-';
export const FALLBACK_LIST_ID = 'local-main';
export const FALLBACK_LIST_NAME = 'Main';

export function isLocalId(id: string): boolean {
  return id.startsWith(LOCAL_ID_PREFIX);
}

export function fallbackList(pendingSync = false): WatchlistGroup {
  return { id: FALLBACK_LIST_ID, name: FALLBACK_LIST_NAME, symbols: [], itemIdMap: {}, ...(pendingSync ? { pendingSync } : {}) };
}
