/** Server calls of the watchlists, through the API client; replies go through the readX parsers. */
import { apiClient } from '../foundation/api';
import { readFolders, readServerItem, readServerList, readServerLists, foldersToWire } from './logic/readers';
import type { ServerWatchlist, ServerWatchlistItem, WatchlistFolder } from './logic/types';

const enc = encodeURIComponent;

export interface FolderRead {
  folders: WatchlistFolder[];
  etag: string | null;
}

export interface WatchlistApi {
  readAll(): Promise<ServerWatchlist[] | null>;
  createList(name: string, key: string): Promise<ServerWatchlist | null>;
  renameList(id: string, name: string): Promise<ServerWatchlist | null>;
  deleteList(id: string): Promise<void>;
  addItem(listId: string, symbol: string, type: string, key: string): Promise<ServerWatchlistItem | null>;
  removeItem(listId: string, itemId: string): Promise<void>;
  setOrder(listId: string, symbols: string[]): Promise<ServerWatchlist | null>;
  readFolders(): Promise<FolderRead | null>;
  /** `etag` null sends no If-Match. */
  saveFolders(folders: WatchlistFolder[], etag: string | null): Promise<FolderRead | null>;
}

export const watchlistApi: WatchlistApi = {
  async readAll() {
    return readServerLists(await apiClient.get('/watchlists/all', { noStore: true }));
  },
  async createList(name, key) {
    return readServerList(await apiClient.post('/watchlists', { name }, () => {}, { idempotencyKey: key }));
  },
  async renameList(id, name) {
    return readServerList(await apiClient.patch(`/watchlists/${enc(id)}`, { name }, { withDetail: true }));
  },
  async deleteList(id) {
    await apiClient.delete(`/watchlists/${enc(id)}`, { withDetail: true });
  },
  async addItem(listId, symbol, type, key) {
    return readServerItem(await apiClient.post(`/watchlists/${enc(listId)}/items`, { symbol, type }, () => {}, { idempotencyKey: key }));
  },
  async removeItem(listId, itemId) {
    await apiClient.delete(`/watchlists/${enc(listId)}/items/${enc(itemId)}`);
  },
  async setOrder(listId, symbols) {
    return readServerList(await apiClient.put(`/watchlists/${enc(listId)}/order`, { symbols }));
  },
  async readFolders() {
    let etag: string | null = null;
    const body = await apiClient.get('/watchlists/folders', { noStore: true, onHeaders: (h) => (etag = h.get('ETag')) });
    const folders = readFolders(body, true);
    return folders ? { folders, etag } : null;
  },
  async saveFolders(folders, etag) {
    let next: string | null = null;
    const body = await apiClient.put(
      '/watchlists/folders',
      { folders: foldersToWire(folders) },
      { ...(etag ? { headers: { 'If-Match': etag } } : {}), onHeaders: (h) => (next = h.get('ETag')) },
    );
    const stored = readFolders(body, true);
    return stored ? { folders: stored, etag: next } : null;
  },
};
