/**
 * An in-memory stand-in for the watchlist routes with the server's rules (ids, revisions, unique
 * names, idempotent adds, 404 for unknown ids, ETag'd folders), plus switches for going offline
 * and for holding answers back.
 */
import { ApiError, OfflineError } from '../../foundation/api';
import type { FolderRead, WatchlistApi } from '../api';
import type { ServerWatchlist, ServerWatchlistItem, WatchlistFolder } from '../logic/types';

interface Row {
  id: string;
  name: string;
  revision: number;
  items: { id: string; symbol: string; type: string }[];
}

export class FakeWatchlistServer {
  lists: Row[] = [];
  folders: WatchlistFolder[] = [];
  folderVersion = 0;
  offline = false;
  calls: string[] = [];
  private seq = 0;
  private held: Array<() => void> = [];
  holdAnswers = false;
  /** Status to answer the next call with (once). */
  failNext: number | null = null;

  list(name: string, symbols: string[] = []): string {
    const id = `s${(this.seq += 1)}`;
    this.lists.push({ id, name, revision: 1, items: symbols.map((s) => ({ id: `i${(this.seq += 1)}`, symbol: s, type: 'STOCK' })) });
    return id;
  }

  releaseAll(): void {
    const held = this.held;
    this.held = [];
    for (const go of held) go();
  }

  symbols(id: string): string[] {
    return this.lists.find((l) => l.id === id)?.items.map((i) => i.symbol) ?? [];
  }

  private async call<T>(label: string, path: string, run: () => T): Promise<T> {
    this.calls.push(label);
    if (this.holdAnswers) await new Promise<void>((go) => this.held.push(go));
    if (this.offline) throw new OfflineError();
    if (this.failNext !== null) {
      const status = this.failNext;
      this.failNext = null;
      throw new ApiError({ method: 'POST', path, status });
    }
    return run();
  }

  private wire(row: Row): ServerWatchlist {
    return { id: row.id, name: row.name, revision: row.revision, items: row.items.map((i) => this.item(i)) };
  }

  private item(i: { id: string; symbol: string; type: string }): ServerWatchlistItem {
    return { id: i.id, symbol: i.symbol, name: null, assetType: i.type, currentPrice: 100, dayChangePercent: 1.5, currency: 'USD', exchange: null };
  }

  private find(id: string, path: string): Row {
    const row = this.lists.find((l) => l.id === id);
    if (!row) throw new ApiError({ method: 'GET', path, status: 404 });
    return row;
  }

  api: WatchlistApi = {
    readAll: () => this.call('GET all', '/watchlists/all', () => this.lists.map((l) => this.wire(l))),
    createList: (name, _key) =>
      this.call(`POST list ${name}`, '/watchlists', () => {
        if (this.lists.some((l) => l.name.toLowerCase() === name.toLowerCase()))
          throw new ApiError({ method: 'POST', path: '/watchlists', status: 409, detail: `Watchlist "${name}" already exists` });
        const id = this.list(name);
        return this.wire(this.lists.find((l) => l.id === id)!);
      }),
    renameList: (id, name) =>
      this.call(`PATCH ${id} ${name}`, '/watchlists/x', () => {
        const row = this.find(id, '/watchlists/x');
        row.name = name;
        row.revision += 1;
        return this.wire(row);
      }),
    deleteList: (id) =>
      this.call(`DELETE ${id}`, '/watchlists/x', () => {
        this.find(id, '/watchlists/x');
        this.lists = this.lists.filter((l) => l.id !== id);
      }),
    addItem: (listId, symbol, type, _key) =>
      this.call(`POST ${listId} ${symbol}`, '/watchlists/x/items', () => {
        const row = this.find(listId, '/watchlists/x/items');
        const existing = row.items.find((i) => i.symbol === symbol);
        if (existing) return this.item(existing);
        const item = { id: `i${(this.seq += 1)}`, symbol, type };
        row.items.push(item);
        row.revision += 1;
        return this.item(item);
      }),
    removeItem: (listId, itemId) =>
      this.call(`DELETE ${listId} ${itemId}`, '/watchlists/x/items/y', () => {
        const row = this.find(listId, '/x');
        if (!row.items.some((i) => i.id === itemId)) throw new ApiError({ method: 'DELETE', path: '/x', status: 404 });
        row.items = row.items.filter((i) => i.id !== itemId);
        row.revision += 1;
      }),
    setOrder: (listId, symbols) =>
      this.call(`PUT order ${listId} ${symbols.join(',')}`, '/watchlists/x/order', () => {
        const row = this.find(listId, '/x');
        const first = symbols.map((s) => row.items.find((i) => i.symbol === s)).filter((i) => i !== undefined);
        row.items = [...first, ...row.items.filter((i) => !first.includes(i))];
        row.revision += 1;
        return this.wire(row);
      }),
    readFolders: () => this.call('GET folders', '/watchlists/folders', (): FolderRead => ({ folders: structuredClone(this.folders), etag: `"f${this.folderVersion}"` })),
    saveFolders: (folders, etag) =>
      this.call(`PUT folders ${etag ?? '-'}`, '/watchlists/folders', (): FolderRead => {
        if (etag !== null && etag !== `"f${this.folderVersion}"`) throw new ApiError({ method: 'PUT', path: '/watchlists/folders', status: 412 });
        this.folders = structuredClone(folders);
        this.folderVersion += 1;
        return { folders: structuredClone(this.folders), etag: `"f${this.folderVersion}"` };
      }),
  };
}

export function memoryStorage(initial: Record<string, string> = {}) {
  const map = new Map(Object.entries(initial));
  return {
    map,
    read: (k: string) => map.get(k) ?? null,
    write: (k: string, v: string) => void map.set(k, v),
    remove: (k: string) => void map.delete(k),
  };
}
