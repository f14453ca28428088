/**
 * The asset store's watchlist part: the user's lists, the active one, folders and recently viewed.
 * Every change applies locally first and joins the outbox (one operation, one Idempotency-Key);
 * the outbox is sent in order by one window at a time. Server reads are merged, never copied
 * over local state, so a change not yet confirmed survives reloads, refreshes and other windows.
 */
import { create, type StoreApi, type UseBoundStore } from 'zustand';
import { inferAssetType, normalizeAssetRef, type AssetRef } from '../../market';
import type { WatchlistApi } from '../api';
import { applyFolderOp, applyFolderOps, repairFolderTree, type FolderOp } from '../logic/folders';
import { keepActive, mergeServerLists } from '../logic/merge';
import { checkName, sameName, watchlistSymbol, type NameProblem } from '../logic/names';
import { diffSymbols, makeOp, readOutbox, remapListId, replayOps, type WatchlistOp } from '../logic/outbox';
import { groupFromServer, itemFromServer, migrateLegacy, readFolders, readStoredGroups } from '../logic/readers';
import { addRecent, readRecent } from '../logic/recent';
import {
  fallbackList,
  isLocalId,
  type ServerWatchlist,
  type WatchlistFolder,
  type WatchlistGroup,
  type WatchlistItem,
} from '../logic/types';
import { classifyFailure } from './syncRules';

export const FOLDER_SAVE_DELAY_MS = 800;

export const STORE_KEYS = {
  groups: 'vask:watchlist-groups-v1',
  activeId: 'vask:active-watchlist-id-v1',
  folders: 'vask:folders',
  foldersMigrated: 'vask:folders-migrated-v1',
  recent: 'vask:recently-viewed',
  outbox: 'vask:watchlist-outbox-v1',
  legacyItems: 'vask:watchlist',
  legacyItemIdMap: 'vask:itemIdMap',
  legacyId: 'vask:watchlistId',
} as const;

export interface KeyValueStorage {
  read(key: string): string | null;
  write(key: string, value: string): void;
  remove(key: string): void;
}

export interface WatchlistStoreDeps {
  api: WatchlistApi;
  storage: KeyValueStorage;
  /** A fresh Idempotency-Key. */
  newKey: () => string;
  now: () => number;
  /** Runs `task` only when no other window is sending the outbox (a Web Lock); false otherwise. */
  withSyncLock: (task: () => Promise<void>) => Promise<boolean>;
  notify: (kind: 'success' | 'error', message: string) => void;
  /** Localized texts: "added", "couldNotSave" and the name problems. */
  text: (key: string, params?: Record<string, string>) => string;
  track?: (event: string, props: Record<string, unknown>) => void;
  setTimer?: (fn: () => void, ms: number) => unknown;
  clearTimer?: (handle: unknown) => void;
}

export interface WatchlistState {
  watchlists: WatchlistGroup[];
  activeWatchlistId: string | null;
  /** Derived from the active list. */
  watchlist: WatchlistItem[];
  watchlistId: string | null;
  itemIdMap: Record<string, string>;
  watchlistLoading: boolean;
  folders: WatchlistFolder[];
  recentlyViewed: AssetRef[];
  /** Raised at every reload from storage (sign-out): late answers of the old account are dropped. */
  generation: number;
  /** Operations waiting for the server (mirrors the stored outbox). */
  pendingOps: number;

  loadWatchlist(): Promise<void>;
  refreshPrices(): Promise<void>;
  setActiveWatchlist(id: string): void;
  /** The list of that name (trimmed, ignoring case) becomes active; created when missing. */
  activateWatchlistByName(name: string): Promise<string>;
  createWatchlistGroup(name: string): Promise<string>;
  renameWatchlistGroup(id: string, name: string): Promise<void>;
  deleteWatchlistGroup(id: string): Promise<void>;
  addToWatchlist(asset: AssetRef): void;
  removeFromWatchlist(symbol: string): void;
  removeManyFromWatchlist(symbols: string[]): void;
  /** Replaces a list's symbols (the active list by default); the server gets adds, removals, order. */
  setSymbols(symbols: string[], listIdOrName?: string): void;
  replaceWatchlists(input: { groups: { id: string; name: string; symbols: string[] }[]; activeId: string | null }): void;
  addToRecentlyViewed(asset: AssetRef): void;
  loadFolders(): Promise<void>;
  createFolder(name: string, parentId?: string | null): string;
  renameFolder(id: string, name: string): void;
  deleteFolder(id: string): void;
  moveFolder(id: string, parentId: string | null): void;
  addToFolder(folderId: string, symbol: string): void;
  removeFromFolder(folderId: string, symbol: string): void;
  toggleFolder(id: string): void;
  /** Sends queued operations (start, "online", every change). */
  flush(): Promise<void>;
  /** Another window wrote the shared keys. */
  adoptStorage(): void;
  reloadFromStorage(): void;
}

/** A failure whose message is meant for the user (validation, server refusals). */
export class WatchlistError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'WatchlistError';
  }
}

function derive(groups: WatchlistGroup[], activeId: string | null) {
  const active = groups.find((g) => g.id === activeId) ?? groups[0] ?? null;
  return {
    watchlists: groups,
    activeWatchlistId: active?.id ?? null,
    watchlist: active?.symbols ?? [],
    watchlistId: active?.id ?? null,
    itemIdMap: active?.itemIdMap ?? {},
  };
}

function parse(text: string | null): unknown {
  if (text === null) return null;
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
}

export function createWatchlistStore(deps: WatchlistStoreDeps): UseBoundStore<StoreApi<WatchlistState>> {
  const { api, storage } = deps;
  const setTimer = deps.setTimer ?? ((fn, ms) => setTimeout(fn, ms));
  const clearTimer = deps.clearTimer ?? ((h) => clearTimeout(h as ReturnType<typeof setTimeout>));
  let localCounter = deps.now();
  let folderCounter = deps.now();
  /** Operations finished by this window; a server read started before one finished is stale. */
  let completedOps = 0;
  let flushing = false;
  let flushAgain = false;
  /** A server read was dropped because a change finished meanwhile: read again after the flush. */
  let refreshWanted = false;
  let running: Promise<void> | null = null;
  let folderTimer: unknown = null;
  let folderEtag: string | null = null;
  let pendingFolderOps: FolderOp[] = [];
  const reportedKeys = new Set<string>();

  const readOutboxNow = (): WatchlistOp[] => readOutbox(parse(storage.read(STORE_KEYS.outbox)));
  const writeOutbox = (ops: WatchlistOp[]) => {
    if (ops.length === 0) storage.remove(STORE_KEYS.outbox);
    else storage.write(STORE_KEYS.outbox, JSON.stringify(ops));
  };

  function readGroupsFromStorage(): { groups: WatchlistGroup[]; activeId: string | null } {
    let groups = readStoredGroups(parse(storage.read(STORE_KEYS.groups)));
    let activeId = storage.read(STORE_KEYS.activeId);
    if (groups.length === 0) {
      const legacy = migrateLegacy(
        parse(storage.read(STORE_KEYS.legacyItems)),
        parse(storage.read(STORE_KEYS.legacyItemIdMap)),
        storage.read(STORE_KEYS.legacyId),
      );
      groups = [legacy];
      activeId = legacy.id;
    }
    groups = replayOps(groups, readOutboxNow());
    if (groups.length === 0) groups = [fallbackList()];
    return { groups, activeId: keepActive(groups, activeId) };
  }

  function readInitial() {
    const { groups, activeId } = readGroupsFromStorage();
    const folders = repairFolderTree(readFolders(parse(storage.read(STORE_KEYS.folders))) ?? []);
    return {
      ...derive(groups, activeId),
      folders,
      recentlyViewed: readRecent(parse(storage.read(STORE_KEYS.recent))),
      pendingOps: readOutboxNow().length,
    };
  }

  const store = create<WatchlistState>((set, get) => {
    /** Applies and stores the lists and the active id. */
    const commit = (groups: WatchlistGroup[], activeId: string | null = get().activeWatchlistId) => {
      const next = derive(groups, activeId);
      set(next);
      try {
        storage.write(STORE_KEYS.groups, JSON.stringify(groups));
        if (next.activeWatchlistId) storage.write(STORE_KEYS.activeId, next.activeWatchlistId);
        else storage.remove(STORE_KEYS.activeId);
      } catch {
        /* storage full or gone: the page keeps working with what it has */
      }
    };

    /** Queues operations after the local change was applied, then starts sending. */
    const enqueue = (ops: WatchlistOp[]) => {
      if (ops.length === 0) return;
      const all = [...readOutboxNow(), ...ops];
      writeOutbox(all);
      set({ pendingOps: all.length });
      void get().flush();
    };

    const dropOps = (keep: (op: WatchlistOp) => boolean) => {
      const all = readOutboxNow().filter(keep);
      writeOutbox(all);
      set({ pendingOps: all.length });
    };

    const updateGroup = (id: string, fn: (g: WatchlistGroup) => WatchlistGroup) => {
      const groups = get().watchlists;
      if (!groups.some((g) => g.id === id)) return;
      commit(groups.map((g) => (g.id === id ? fn(g) : g)));
    };

    const nameError = (problem: NameProblem) => new WatchlistError(deps.text(`name.${problem}`));

    const checkedName = (raw: string): string => {
      const checked = checkName(raw);
      if ('problem' in checked) throw nameError(checked.problem);
      return checked.name;
    };

    /** A local list gets a server id the first time it needs one: one create per list. */
    const promotionOps = (group: WatchlistGroup): WatchlistOp[] => {
      if (!isLocalId(group.id)) return [];
      if (readOutboxNow().some((op) => op.kind === 'createList' && op.listId === group.id)) return [];
      return [makeOp({ kind: 'createList', listId: group.id, name: group.name.trim() || 'Main' }, deps.newKey())];
    };

    const listNeedsOps = (group: WatchlistGroup) =>
      !isLocalId(group.id) || readOutboxNow().some((op) => op.kind === 'createList' && op.listId === group.id);

    /** The server gave a local list its id: the lists, the queue and the active id follow. */
    const adoptServerId = (localId: string, server: ServerWatchlist) => {
      writeOutbox(remapListId(readOutboxNow(), localId, server.id));
      const state = get();
      const fromServer = groupFromServer(server);
      const groups = state.watchlists.map((g) => {
        if (g.id !== localId) return g;
        const { pendingSync: _pending, ...rest } = g;
        void _pending;
        // Keep what the page shows; items the server already had bring their ids.
        return { ...rest, id: server.id, itemIdMap: { ...fromServer.itemIdMap, ...g.itemIdMap }, revision: server.revision };
      });
      commit(groups, state.activeWatchlistId === localId ? server.id : state.activeWatchlistId);
    };

    /** Sends one operation. True when it is finished (done, gone or refused), false to retry later. */
    const sendOp = async (op: WatchlistOp, generation: number): Promise<boolean> => {
      const current = () => get().generation === generation;
      try {
        switch (op.kind) {
          case 'createList': {
            let created: ServerWatchlist | null = null;
            try {
              created = await api.createList(op.name, op.key);
            } catch (error) {
              // The name is taken (another window made it): this list becomes that one.
              if ((error as { status?: number }).status !== 409) throw error;
              const lists = await api.readAll();
              created = lists?.find((l) => sameName(l.name, op.name)) ?? null;
              if (!created) throw error;
            }
            if (!current()) return true;
            if (created) adoptServerId(op.listId, created);
            return true;
          }
          case 'renameList': {
            const renamed = await api.renameList(op.listId, op.name);
            if (current() && renamed) updateGroup(op.listId, (g) => ({ ...g, revision: renamed.revision }));
            return true;
          }
          case 'deleteList':
            await api.deleteList(op.listId);
            return true;
          case 'addItem': {
            const item = await api.addItem(op.listId, op.symbol, op.type, op.key);
            if (!current() || !item) return true;
            const fresh = itemFromServer(item);
            updateGroup(op.listId, (g) => ({
              ...g,
              itemIdMap: g.symbols.some((s) => s.symbol === op.symbol) ? { ...g.itemIdMap, [op.symbol]: item.id } : g.itemIdMap,
              symbols: g.symbols.map((s) => (s.symbol === op.symbol ? { ...s, ...fresh, type: s.type } : s)),
            }));
            return true;
          }
          case 'removeItem': {
            let itemId = op.itemId ?? readItemIdFromStorage(op.listId, op.symbol);
            if (itemId === null) {
              // Added by another window or before the id came back: ask the server.
              const lists = await api.readAll();
              const item = lists?.find((l) => l.id === op.listId)?.items.find((i) => i.symbol.toUpperCase() === op.symbol);
              if (!item) return true;
              itemId = item.id;
            }
            await api.removeItem(op.listId, itemId);
            return true;
          }
          case 'setOrder': {
            const list = await api.setOrder(op.listId, op.symbols);
            if (current() && list) updateGroup(op.listId, (g) => ({ ...g, revision: Math.max(g.revision ?? 0, list.revision) }));
            return true;
          }
        }
      } catch (error) {
        const verdict = classifyFailure(error);
        if (verdict === 'gone') return true;
        if (verdict === 'retry' || verdict === 'cancel') return false;
        // Refused for good (a bad symbol, a full list): the change cannot reach the server.
        if (current() && op.kind === 'addItem') {
          updateGroup(op.listId, (g) => ({ ...g, symbols: g.symbols.filter((s) => s.symbol !== op.symbol) }));
          deps.notify('error', deps.text('couldNotSave', { symbol: op.symbol }));
        }
        return true;
      }
    };

    const readItemIdFromStorage = (listId: string, symbol: string): string | null => {
      const fromState = get().watchlists.find((g) => g.id === listId)?.itemIdMap[symbol];
      return fromState ?? null;
    };

    const runFlush = async (generation: number) => {
      for (;;) {
        if (get().generation !== generation) return;
        const op = readOutboxNow()[0];
        if (!op) return;
        if (isLocalId(op.listId) && op.kind !== 'createList') {
          // The list was never created (its create was dropped): nothing to send.
          dropOps((o) => o.key !== op.key);
          continue;
        }
        const finished = await sendOp(op, generation);
        if (get().generation !== generation) return;
        if (!finished) {
          // Said once per change; it stays queued and goes out with a later flush.
          if (op.kind === 'addItem' && !reportedKeys.has(op.key)) {
            reportedKeys.add(op.key);
            deps.notify('error', deps.text('couldNotSave', { symbol: op.symbol }));
          }
          return;
        }
        completedOps += 1;
        dropOps((o) => o.key !== op.key);
      }
    };

    const scheduleFolderSave = () => {
      if (folderTimer !== null) clearTimer(folderTimer);
      folderTimer = setTimer(() => {
        folderTimer = null;
        void saveFolders();
      }, FOLDER_SAVE_DELAY_MS);
    };

    const saveFolders = async () => {
      const generation = get().generation;
      const sent = pendingFolderOps.length;
      try {
        const saved = await api.saveFolders(get().folders, folderEtag);
        if (get().generation !== generation) return;
        if (saved) folderEtag = saved.etag;
        pendingFolderOps = pendingFolderOps.slice(sent);
      } catch (error) {
        if ((error as { status?: number }).status !== 412 || get().generation !== generation) return;
        // Another window saved first: our changes go on top of its tree, once.
        try {
          const fresh = await api.readFolders();
          if (!fresh || get().generation !== generation) return;
          const ops = pendingFolderOps;
          const tree = applyFolderOps(repairFolderTree(fresh.folders), ops);
          writeFolders(tree);
          const saved = await api.saveFolders(tree, fresh.etag);
          if (get().generation !== generation) return;
          folderEtag = saved?.etag ?? fresh.etag;
          pendingFolderOps = pendingFolderOps.slice(ops.length);
        } catch {
          /* kept locally; the next change tries again */
        }
      }
    };

    const writeFolders = (folders: WatchlistFolder[]) => {
      set({ folders });
      storage.write(STORE_KEYS.folders, JSON.stringify(folders));
    };

    const changeFolders = (op: FolderOp) => {
      const next = applyFolderOp(get().folders, op);
      if (next === get().folders) return;
      pendingFolderOps.push(op);
      writeFolders(next);
      scheduleFolderSave();
    };

    const refreshFromServer = async () => {
      const generation = get().generation;
      const mark = completedOps;
      const lists = await api.readAll();
      if (get().generation !== generation || lists === null) return;
      // A change confirmed while this read was on its way may be missing from it: read again later.
      if (mark !== completedOps || flushing) {
        refreshWanted = true;
        if (!running) void get().flush();
        return;
      }
      const merged = mergeServerLists({ server: lists, local: get().watchlists, outbox: readOutboxNow() });
      commit(merged, keepActive(merged, get().activeWatchlistId));
    };

    return {
      ...readInitial(),
      watchlistLoading: false,
      generation: 0,

      async loadWatchlist() {
        void get().loadFolders();
        // Lists that only this page has (older versions kept them locally) are created now.
        const unsent = get().watchlists.filter((g) => isLocalId(g.id) && g.symbols.length > 0);
        for (const group of unsent) {
          const create = promotionOps(group);
          if (create.length === 0) continue;
          enqueue([...create, ...group.symbols.map((s) => makeOp({ kind: 'addItem', listId: group.id, symbol: s.symbol, type: s.type, name: s.name }, deps.newKey()))]);
        }
        set({ watchlistLoading: true });
        try {
          await refreshFromServer();
        } catch {
          /* the local lists stay */
        } finally {
          set({ watchlistLoading: false });
        }
        await get().flush();
      },

      async refreshPrices() {
        try {
          await refreshFromServer();
        } catch {
          /* prices refresh on the next tick */
        }
      },

      setActiveWatchlist(id) {
        if (!get().watchlists.some((g) => g.id === id)) return;
        commit(get().watchlists, id);
      },

      async activateWatchlistByName(name) {
        const wanted = checkedName(name);
        const found = get().watchlists.find((g) => sameName(g.name, wanted));
        if (found) {
          get().setActiveWatchlist(found.id);
          return found.id;
        }
        return get().createWatchlistGroup(wanted);
      },

      async createWatchlistGroup(raw) {
        const name = checkedName(raw);
        if (get().watchlists.some((g) => sameName(g.name, name)))
          throw new WatchlistError(deps.text('name.exists', { name }));
        const generation = get().generation;
        const key = deps.newKey();
        try {
          const created = await api.createList(name, key);
          if (!created) throw new WatchlistError(deps.text('createFailed'));
          if (get().generation !== generation) return created.id;
          commit([...get().watchlists, groupFromServer(created)], created.id);
          return created.id;
        } catch (error) {
          const verdict = classifyFailure(error);
          if (verdict !== 'retry' || get().generation !== generation) throw error;
          // Offline: the list is made here and created on the server when the queue is sent.
          const id = `local-${(localCounter += 1)}`;
          commit([...get().watchlists, { id, name, symbols: [], itemIdMap: {}, pendingSync: true }], id);
          enqueue([makeOp({ kind: 'createList', listId: id, name }, key)]);
          return id;
        }
      },

      async renameWatchlistGroup(id, raw) {
        const name = checkedName(raw);
        const group = get().watchlists.find((g) => g.id === id);
        if (!group) throw new WatchlistError(deps.text('notFound'));
        if (get().watchlists.some((g) => g.id !== id && sameName(g.name, name)))
          throw new WatchlistError(deps.text('name.exists', { name }));
        const before = group.name;
        updateGroup(id, (g) => ({ ...g, name }));
        if (!listNeedsOps(group)) return;
        if (isLocalId(id)) {
          // Still being created: the create carries the new name.
          writeOutbox(readOutboxNow().map((op) => (op.kind === 'createList' && op.listId === id ? { ...op, name } : op)));
          return;
        }
        const generation = get().generation;
        try {
          const renamed = await api.renameList(id, name);
          if (get().generation === generation && renamed) updateGroup(id, (g) => ({ ...g, revision: renamed.revision }));
        } catch (error) {
          const verdict = classifyFailure(error);
          if (verdict === 'retry') {
            enqueue([makeOp({ kind: 'renameList', listId: id, name }, deps.newKey())]);
            return;
          }
          if (verdict === 'cancel' || get().generation !== generation) return;
          updateGroup(id, (g) => ({ ...g, name: before }));
          throw error;
        }
      },

      async deleteWatchlistGroup(id) {
        const groups = get().watchlists;
        const index = groups.findIndex((g) => g.id === id);
        if (index < 0) return;
        if (groups.length <= 1) throw new WatchlistError(deps.text('lastList'));
        const group = groups[index]!;
        const wasActive = get().activeWatchlistId === id;
        const rest = groups.filter((g) => g.id !== id);
        const nextActive = wasActive ? rest[Math.max(0, index - 1)]!.id : get().activeWatchlistId;
        commit(rest, nextActive);
        if (isLocalId(id)) {
          dropOps((op) => op.listId !== id);
          return;
        }
        const generation = get().generation;
        try {
          await api.deleteList(id);
        } catch (error) {
          const verdict = classifyFailure(error);
          if (verdict === 'gone' || verdict === 'cancel' || get().generation !== generation) return;
          if (verdict === 'retry') {
            enqueue([makeOp({ kind: 'deleteList', listId: id }, deps.newKey())]);
            return;
          }
          // Put back only that list, where it stood; other changes made meanwhile stay.
          const now = get().watchlists.slice();
          now.splice(Math.min(index, now.length), 0, group);
          commit(now, wasActive ? id : get().activeWatchlistId);
          throw error;
        }
      },

      addToWatchlist(raw) {
        const symbol = watchlistSymbol(raw.symbol);
        if (!symbol) return;
        const asset = normalizeAssetRef({ ...raw, symbol, type: raw.type ?? inferAssetType(symbol) });
        const state = get();
        const group = state.watchlists.find((g) => g.id === state.activeWatchlistId);
        if (!group || group.symbols.some((s) => s.symbol === symbol)) return;
        deps.track?.('watchlist_asset_added', { asset_type: asset.type, watchlist_size: group.symbols.length });
        deps.notify('success', deps.text('added', { symbol }));
        const item: WatchlistItem = { symbol, name: asset.name, type: asset.type };
        if (asset.currency) item.currency = asset.currency;
        if (asset.exchange) item.exchange = asset.exchange;
        updateGroup(group.id, (g) => ({ ...g, symbols: [...g.symbols, item] }));
        enqueue([
          ...promotionOps(group),
          makeOp({ kind: 'addItem', listId: group.id, symbol, type: asset.type, name: asset.name }, deps.newKey()),
        ]);
      },

      removeFromWatchlist(symbol) {
        get().removeManyFromWatchlist([symbol]);
      },

      removeManyFromWatchlist(symbols) {
        const state = get();
        const group = state.watchlists.find((g) => g.id === state.activeWatchlistId);
        if (!group) return;
        const gone = new Set(symbols.map((s) => watchlistSymbol(s)).filter((s): s is string => s !== null));
        const removed = group.symbols.filter((s) => gone.has(s.symbol));
        if (removed.length === 0) return;
        deps.track?.('watchlist_asset_removed', { watchlist_size: group.symbols.length });
        updateGroup(group.id, (g) => {
          const itemIdMap = { ...g.itemIdMap };
          for (const s of removed) delete itemIdMap[s.symbol];
          return { ...g, symbols: g.symbols.filter((s) => !gone.has(s.symbol)), itemIdMap };
        });
        if (listNeedsOps(group))
          enqueue(
            removed.map((s) => {
              const itemId = group.itemIdMap[s.symbol];
              return makeOp({ kind: 'removeItem', listId: group.id, symbol: s.symbol, ...(itemId ? { itemId } : {}) }, deps.newKey());
            }),
          );
      },

      setSymbols(symbols, listIdOrName) {
        const state = get();
        const group =
          listIdOrName === undefined
            ? state.watchlists.find((g) => g.id === state.activeWatchlistId)
            : (state.watchlists.find((g) => g.id === listIdOrName) ?? state.watchlists.find((g) => sameName(g.name, listIdOrName)));
        if (!group) return;
        const known = new Map(group.symbols.map((s) => [s.symbol, s]));
        const target: WatchlistItem[] = [];
        for (const raw of symbols) {
          const symbol = watchlistSymbol(raw);
          if (!symbol || target.some((t) => t.symbol === symbol)) continue;
          target.push(known.get(symbol) ?? { symbol, name: symbol, type: inferAssetType(symbol) });
        }
        const ops = diffSymbols(group.id, group.symbols, target, deps.newKey, group.itemIdMap);
        const itemIdMap = Object.fromEntries(Object.entries(group.itemIdMap).filter(([s]) => target.some((t) => t.symbol === s)));
        updateGroup(group.id, (g) => ({ ...g, symbols: target, itemIdMap }));
        if (ops.length === 0) return;
        const needsCreate = isLocalId(group.id) && target.length > 0 ? promotionOps(group) : [];
        if (listNeedsOps(group) || needsCreate.length > 0) enqueue([...needsCreate, ...ops]);
      },

      replaceWatchlists({ groups: incoming, activeId }) {
        const current = get().watchlists;
        if (incoming.length === 0) {
          commit([fallbackList(true)], 'local-main');
          return;
        }
        const next: WatchlistGroup[] = [];
        const ops: WatchlistOp[] = [];
        for (const raw of incoming) {
          const before = current.find((g) => g.id === raw.id);
          const known = new Map((before?.symbols ?? []).map((s) => [s.symbol, s]));
          const symbols: WatchlistItem[] = [];
          for (const s of raw.symbols) {
            const symbol = watchlistSymbol(s);
            if (symbol && !symbols.some((x) => x.symbol === symbol))
              symbols.push(known.get(symbol) ?? { symbol, name: symbol, type: inferAssetType(symbol) });
          }
          const name = checkName(raw.name);
          const listName = 'name' in name ? name.name : 'Main';
          if (!before || isLocalId(raw.id)) {
            const id = isLocalId(raw.id) ? raw.id : `local-${(localCounter += 1)}`;
            next.push({ id, name: listName, symbols, itemIdMap: {}, pendingSync: true });
            ops.push(makeOp({ kind: 'createList', listId: id, name: listName }, deps.newKey()));
            for (const s of symbols) ops.push(makeOp({ kind: 'addItem', listId: id, symbol: s.symbol, type: s.type, name: s.name }, deps.newKey()));
            continue;
          }
          const itemIdMap = Object.fromEntries(Object.entries(before.itemIdMap).filter(([s]) => symbols.some((x) => x.symbol === s)));
          next.push({ ...before, name: listName, symbols, itemIdMap });
          if (before.name !== listName) ops.push(makeOp({ kind: 'renameList', listId: before.id, name: listName }, deps.newKey()));
          ops.push(...diffSymbols(before.id, before.symbols, symbols, deps.newKey, before.itemIdMap));
        }
        commit(next, keepActive(next, activeId));
        enqueue(ops);
      },

      addToRecentlyViewed(asset) {
        const recentlyViewed = addRecent(get().recentlyViewed, asset);
        set({ recentlyViewed });
        storage.write(STORE_KEYS.recent, JSON.stringify(recentlyViewed));
      },

      async loadFolders() {
        const generation = get().generation;
        try {
          const read = await api.readFolders();
          if (!read || get().generation !== generation) return;
          folderEtag = read.etag;
          if (read.folders.length === 0 && storage.read(STORE_KEYS.foldersMigrated) !== '1') {
            storage.write(STORE_KEYS.foldersMigrated, '1');
            if (get().folders.length > 0) {
              const saved = await api.saveFolders(get().folders, folderEtag);
              if (saved && get().generation === generation) {
                folderEtag = saved.etag;
                writeFolders(repairFolderTree(saved.folders));
              }
            }
            return;
          }
          // Changes made before this answer arrived go on top of the server's tree.
          writeFolders(applyFolderOps(repairFolderTree(read.folders), pendingFolderOps));
          if (pendingFolderOps.length > 0) scheduleFolderSave();
        } catch {
          /* the local tree stays */
        }
      },

      createFolder(name, parentId = null) {
        const id = `folder-${(folderCounter += 1)}`;
        const checked = checkName(name);
        changeFolders({ kind: 'create', id, name: 'name' in checked ? checked.name : 'New Folder', parentId });
        return id;
      },
      renameFolder(id, name) {
        changeFolders({ kind: 'rename', id, name: checkedName(name) });
      },
      deleteFolder(id) {
        changeFolders({ kind: 'delete', id });
      },
      moveFolder(id, parentId) {
        changeFolders({ kind: 'move', id, parentId });
      },
      addToFolder(folderId, raw) {
        const symbol = watchlistSymbol(raw);
        if (symbol) changeFolders({ kind: 'addSymbol', id: folderId, symbol });
      },
      removeFromFolder(folderId, raw) {
        const symbol = watchlistSymbol(raw);
        if (symbol) changeFolders({ kind: 'removeSymbol', id: folderId, symbol });
      },
      toggleFolder(id) {
        changeFolders({ kind: 'toggle', id });
      },

      flush() {
        if (running) {
          flushAgain = true;
          return running;
        }
        const generation = get().generation;
        running = (async () => {
          do {
            flushAgain = false;
            flushing = true;
            try {
              await deps.withSyncLock(() => runFlush(generation));
            } catch {
              /* the queue stays for the next flush */
            } finally {
              flushing = false;
            }
          } while (flushAgain && get().generation === generation && readOutboxNow().length > 0);
          if (get().generation !== generation) return;
          set({ pendingOps: readOutboxNow().length });
          if (refreshWanted) {
            refreshWanted = false;
            await get().refreshPrices();
          }
        })().finally(() => {
          running = null;
        });
        return running;
      },

      adoptStorage() {
        const { groups, activeId } = readGroupsFromStorage();
        const folders = repairFolderTree(readFolders(parse(storage.read(STORE_KEYS.folders))) ?? []);
        set({
          ...derive(groups, keepActive(groups, activeId ?? get().activeWatchlistId)),
          folders,
          recentlyViewed: readRecent(parse(storage.read(STORE_KEYS.recent))),
          pendingOps: readOutboxNow().length,
        });
      },

      reloadFromStorage() {
        if (folderTimer !== null) clearTimer(folderTimer);
        folderTimer = null;
        pendingFolderOps = [];
        folderEtag = null;
        completedOps = 0;
        set({ ...readInitial(), generation: get().generation + 1, watchlistLoading: false });
      },
    };
  });
  return store;
}
