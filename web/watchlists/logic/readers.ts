/**
 * Parsers for what comes from outside the store's own code: server replies and stored values.
 * A reply that does not parse yields null and never replaces local state.
 */
import { inferAssetType, isAssetType, normalizeSymbol, type AssetType } from '../../market';
import type { ServerWatchlist, ServerWatchlistItem, WatchlistFolder, WatchlistGroup, WatchlistItem } from './types';
import { watchlistSymbol } from './names';

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function text(value: unknown): string | null {
  return typeof value === 'string' && value.trim() !== '' ? value : null;
}

function finite(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) ? value : null;
}

export function readServerItem(value: unknown): ServerWatchlistItem | null {
  if (!isRecord(value)) return null;
  const id = text(value.id);
  const symbol = text(value.symbol);
  if (id === null || symbol === null) return null;
  // A price that is there but not a number (NaN arrives as null in JSON, strings do not) fails.
  if (value.currentPrice !== undefined && value.currentPrice !== null && finite(value.currentPrice) === null) return null;
  return {
    id,
    symbol,
    name: text(value.name),
    assetType: text(value.assetType),
    currentPrice: finite(value.currentPrice),
    dayChangePercent: finite(value.dayChangePercent),
    currency: text(value.currency),
    exchange: text(value.exchange),
  };
}

export function readServerList(value: unknown): ServerWatchlist | null {
  if (!isRecord(value)) return null;
  const id = text(value.id);
  const name = typeof value.name === 'string' ? value.name : null;
  if (id === null || name === null || !Array.isArray(value.items)) return null;
  const items: ServerWatchlistItem[] = [];
  const ids = new Set<string>();
  for (const raw of value.items) {
    const item = readServerItem(raw);
    if (!item || ids.has(item.id)) return null;
    ids.add(item.id);
    items.push(item);
  }
  const revision = finite(value.revision);
  return { id, name, revision: revision ?? 0, items };
}

/** The GET /watchlists/all reply; null when it is not an array of lists with unique ids. */
export function readServerLists(value: unknown): ServerWatchlist[] | null {
  if (!Array.isArray(value)) return null;
  const lists: ServerWatchlist[] = [];
  const ids = new Set<string>();
  for (const raw of value) {
    const list = readServerList(raw);
    if (!list || ids.has(list.id)) return null;
    ids.add(list.id);
    lists.push(list);
  }
  return lists;
}

export function itemFromServer(item: ServerWatchlistItem): WatchlistItem {
  const symbol = normalizeSymbol(item.symbol);
  const type: AssetType = isAssetType(item.assetType) ? item.assetType : 'STOCK';
  // Plain assignments: this runs for every item of every list at each refresh.
  const out: WatchlistItem = { symbol, name: item.name ?? symbol, type };
  if (item.currentPrice !== null) out.price = item.currentPrice;
  if (item.dayChangePercent !== null) out.changePercent = item.dayChangePercent;
  if (item.currency !== null) out.currency = item.currency;
  if (item.exchange !== null) out.exchange = item.exchange;
  return out;
}

export function groupFromServer(list: ServerWatchlist): WatchlistGroup {
  const symbols: WatchlistItem[] = [];
  const itemIdMap: Record<string, string> = {};
  for (const raw of list.items) {
    const item = itemFromServer(raw);
    if (itemIdMap[item.symbol] !== undefined) continue;
    symbols.push(item);
    itemIdMap[item.symbol] = raw.id;
  }
  return { id: list.id, name: list.name, symbols, itemIdMap, revision: list.revision };
}

/** One stored item; a bare symbol string is accepted (older stored shapes). */
export function readStoredItem(value: unknown): WatchlistItem | null {
  if (typeof value === 'string') {
    const symbol = watchlistSymbol(value);
    return symbol ? { symbol, name: symbol, type: inferAssetType(symbol) } : null;
  }
  if (!isRecord(value) || typeof value.symbol !== 'string') return null;
  const symbol = watchlistSymbol(value.symbol);
  if (!symbol) return null;
  const item: WatchlistItem = {
    symbol,
    name: text(value.name) ?? symbol,
    type: isAssetType(value.type) ? value.type : inferAssetType(symbol),
  };
  const price = finite(value.price);
  const change = finite(value.changePercent);
  if (price !== null) item.price = price;
  if (change !== null) item.changePercent = change;
  const currency = text(value.currency);
  const exchange = text(value.exchange);
  if (currency) item.currency = currency;
  if (exchange) item.exchange = exchange;
  return item;
}

export function readItemIdMap(value: unknown): Record<string, string> {
  const out: Record<string, string> = {};
  if (!isRecord(value)) return out;
  for (const [symbol, id] of Object.entries(value)) {
    if (typeof id === 'string' && id !== '') out[normalizeSymbol(symbol)] = id;
  }
  return out;
}

function readItems(value: unknown): WatchlistItem[] {
  if (!Array.isArray(value)) return [];
  const seen = new Set<string>();
  const out: WatchlistItem[] = [];
  for (const raw of value) {
    const item = readStoredItem(raw);
    if (item && !seen.has(item.symbol)) {
      seen.add(item.symbol);
      out.push(item);
    }
  }
  return out;
}

export function readStoredGroups(value: unknown): WatchlistGroup[] {
  if (!Array.isArray(value)) return [];
  const out: WatchlistGroup[] = [];
  const ids = new Set<string>();
  for (const raw of value) {
    if (!isRecord(raw) || typeof raw.id !== 'string' || raw.id === '' || ids.has(raw.id)) continue;
    ids.add(raw.id);
    const group: WatchlistGroup = {
      id: raw.id,
      name: typeof raw.name === 'string' ? raw.name : '',
      symbols: readItems(raw.symbols),
      itemIdMap: readItemIdMap(raw.itemIdMap),
    };
    if (raw.pendingSync === true) group.pendingSync = true;
    const revision = finite(raw.revision);
    if (revision !== null) group.revision = revision;
    out.push(group);
  }
  return out;
}

/** Legacy single-list keys → one list "Main". */
export function migrateLegacy(items: unknown, itemIdMap: unknown, listId: string | null): WatchlistGroup {
  return {
    id: listId && listId.trim() !== '' ? listId : 'local-main',
    name: 'Main',
    symbols: readItems(items),
    itemIdMap: readItemIdMap(itemIdMap),
  };
}

/** Folders from storage or the server (wire form uses `symbols` for `items`). */
export function readFolders(value: unknown, wire = false): WatchlistFolder[] | null {
  if (!Array.isArray(value)) return null;
  const out: WatchlistFolder[] = [];
  const ids = new Set<string>();
  for (const raw of value) {
    if (!isRecord(raw) || typeof raw.id !== 'string' || raw.id === '' || ids.has(raw.id)) continue;
    ids.add(raw.id);
    const list = wire ? raw.symbols : raw.items;
    const items: string[] = [];
    if (Array.isArray(list))
      for (const s of list) {
        const symbol = typeof s === 'string' ? watchlistSymbol(s) : null;
        if (symbol && !items.includes(symbol)) items.push(symbol);
      }
    out.push({
      id: raw.id,
      name: typeof raw.name === 'string' ? raw.name : '',
      parentId: typeof raw.parentId === 'string' ? raw.parentId : null,
      items,
      expanded: raw.expanded === undefined ? true : raw.expanded === true,
    });
  }
  return out;
}

export function foldersToWire(folders: WatchlistFolder[]): unknown[] {
  return folders.map((f) => ({ id: f.id, name: f.name, parentId: f.parentId, expanded: f.expanded, symbols: f.items }));
}
