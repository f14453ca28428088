import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeWatchlistServer, memoryStorage } from '../testing/fakeWatchlistServer';
import { createWatchlistStore, STORE_KEYS, type KeyValueStorage } from './watchlistStore';

function setup(options: { server?: FakeWatchlistServer; storage?: KeyValueStorage & { map: Map<string, string> } } = {}) {
  const server = options.server ?? new FakeWatchlistServer();
  const storage = options.storage ?? memoryStorage();
  const toasts: string[] = [];
  let key = 0;
  const store = createWatchlistStore({
    api: server.api,
    storage,
    newKey: () => `key-${(key += 1)}`,
    now: () => 1000,
    withSyncLock: async (task) => {
      await task();
      return true;
    },
    notify: (kind, message) => toasts.push(`${kind}:${message}`),
    text: (k, params) => (params ? `${k} ${JSON.stringify(params)}` : k),
  });
  return { server, storage, store, toasts };
}

const symbols = (store: ReturnType<typeof setup>['store']) => store.getState().watchlist.map((s) => s.symbol);
const outbox = (storage: { map: Map<string, string> }) => JSON.parse(storage.map.get(STORE_KEYS.outbox) ?? '[]') as unknown[];
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
const asset = (symbol: string) => ({ symbol, name: symbol, type: 'STOCK' as const });

describe('promotion of the local list', () => {
  it('two adds before the answer make one server list holding both', async () => {
    const { server, store } = setup();
    server.holdAnswers = true;
    store.getState().addToWatchlist(asset('AAPL'));
    store.getState().addToWatchlist(asset('msft'));
    expect(symbols(store)).toEqual(['AAPL', 'MSFT']);
    for (let i = 0; i < 10; i++) {
      server.releaseAll();
      await settle();
    }
    server.holdAnswers = false;
    await store.getState().flush();
    expect(server.calls.filter((c) => c.startsWith('POST list'))).toEqual(['POST list Main']);
    const id = server.lists[0]!.id;
    expect(server.symbols(id)).toEqual(['AAPL', 'MSFT']);
    expect(store.getState().activeWatchlistId).toBe(id);
    expect(store.getState().itemIdMap).toEqual({ AAPL: expect.any(String), MSFT: expect.any(String) });
  });

  it('a name taken on the server adopts that list instead of failing', async () => {
    const server = new FakeWatchlistServer();
    const existing = server.list('Main', ['TSLA']);
    const { store, storage } = setup({ server });
    store.getState().addToWatchlist(asset('AAPL'));
    await store.getState().flush();
    expect(store.getState().activeWatchlistId).toBe(existing);
    expect(server.lists).toHaveLength(1);
    expect(server.symbols(existing)).toEqual(['TSLA', 'AAPL']);
    await store.getState().refreshPrices();
    expect(symbols(store)).toEqual(['TSLA', 'AAPL']);
    expect(outbox(storage)).toEqual([]);
  });

  it('an answer that arrives after sign-out changes nothing of the next account', async () => {
    const { server, store, storage } = setup();
    server.holdAnswers = true;
    store.getState().addToWatchlist(asset('AAPL'));
    await settle();
    storage.map.clear(); // sign-out removes the account's keys
    store.getState().reloadFromStorage();
    server.releaseAll();
    await settle();
    server.releaseAll();
    await settle();
    expect(store.getState().watchlists.map((g) => g.id)).toEqual(['local-main']);
    expect(symbols(store)).toEqual([]);
    expect(storage.map.get(STORE_KEYS.groups) ?? null).toBeNull();
  });
});

describe('the outbox', () => {
  it('keeps changes made offline, says so once, and sends them in order when back', async () => {
    const server = new FakeWatchlistServer();
    const id = server.list('Main', ['AAPL']);
    const { store, storage, toasts } = setup({ server });
    await store.getState().loadWatchlist();
    server.offline = true;
    store.getState().addToWatchlist(asset('NVDA'));
    store.getState().removeFromWatchlist('AAPL');
    await settle();
    await store.getState().flush();
    expect(toasts.filter((t) => t.startsWith('error:couldNotSave'))).toHaveLength(1);
    expect(outbox(storage)).toHaveLength(2);
    // A refresh while offline fails and leaves the lists alone.
    await store.getState().refreshPrices();
    expect(symbols(store)).toEqual(['NVDA']);

    server.offline = false;
    await store.getState().flush();
    expect(server.symbols(id)).toEqual(['NVDA']);
    expect(outbox(storage)).toEqual([]);
    expect(store.getState().pendingOps).toBe(0);
  });

  it('survives a reload: a new page over the same storage sends what was queued', async () => {
    const server = new FakeWatchlistServer();
    const id = server.list('Main');
    const first = setup({ server });
    await first.store.getState().loadWatchlist();
    server.offline = true;
    first.store.getState().addToWatchlist(asset('ETH-USD'));
    await settle();
    server.offline = false;
    const second = setup({ server, storage: first.storage });
    expect(symbols(second.store)).toEqual(['ETH-USD']);
    await second.store.getState().loadWatchlist();
    expect(server.symbols(id)).toEqual(['ETH-USD']);
  });

  it('a refresh answered while a change is on its way keeps the change', async () => {
    const server = new FakeWatchlistServer();
    const id = server.list('Main', ['AAPL']);
    const { store } = setup({ server });
    await store.getState().loadWatchlist();
    server.holdAnswers = true;
    const refresh = store.getState().refreshPrices();
    store.getState().addToWatchlist(asset('MSFT'));
    server.releaseAll();
    await settle();
    server.releaseAll();
    await refresh;
    expect(symbols(store)).toEqual(['AAPL', 'MSFT']);
    server.holdAnswers = false;
    await store.getState().flush();
    expect(server.symbols(id)).toEqual(['AAPL', 'MSFT']);
  });

  it('a removal right after an add deletes the item the add created', async () => {
    const server = new FakeWatchlistServer();
    const id = server.list('Main');
    const { store } = setup({ server });
    await store.getState().loadWatchlist();
    store.getState().addToWatchlist(asset('AMD'));
    store.getState().removeFromWatchlist('AMD');
    await store.getState().flush();
    await settle();
    expect(server.symbols(id)).toEqual([]);
    expect(server.calls.filter((c) => c.includes('AMD') || c.startsWith('DELETE'))).toHaveLength(2);
  });

  it('a symbol the server refuses leaves the list and is reported', async () => {
    const server = new FakeWatchlistServer();
    server.list('Main');
    const { store, toasts, storage } = setup({ server });
    await store.getState().loadWatchlist();
    server.failNext = 400;
    store.getState().addToWatchlist(asset('ZZZ'));
    await store.getState().flush();
    await settle();
    expect(symbols(store)).toEqual([]);
    expect(toasts).toContain('error:couldNotSave {"symbol":"ZZZ"}');
    expect(outbox(storage)).toEqual([]);
  });
});

describe('setSymbols', () => {
  it('sends removals, adds, then the order', async () => {
    const server = new FakeWatchlistServer();
    const id = server.list('Main', ['AAPL', 'MSFT']);
    const { store } = setup({ server });
    await store.getState().loadWatchlist();
    server.calls = [];
    store.getState().setSymbols(['TSLA', 'aapl', 'TSLA', '!!']);
    expect(symbols(store)).toEqual(['TSLA', 'AAPL']);
    await store.getState().flush();
    await settle();
    expect(server.calls.map((c) => c.replace(/ i\d+$/, ' <item>'))).toEqual([`DELETE ${id} <item>`, `POST ${id} TSLA`, `PUT order ${id} TSLA,AAPL`]);
    expect(server.symbols(id)).toEqual(['TSLA', 'AAPL']);
  });

  it('fills a named list and leaves the active one alone', async () => {
    const server = new FakeWatchlistServer();
    const main = server.list('Main', ['AAPL']);
    const crypto = server.list('Crypto');
    const { store } = setup({ server });
    await store.getState().loadWatchlist();
    store.getState().setSymbols(['BTC-USD', 'ETH-USD'], 'crypto');
    await store.getState().flush();
    expect(server.symbols(crypto)).toEqual(['BTC-USD', 'ETH-USD']);
    expect(server.symbols(main)).toEqual(['AAPL']);
    expect(store.getState().activeWatchlistId).toBe(main);
    expect(await store.getState().activateWatchlistByName(' CRYPTO ')).toBe(crypto);
    expect(symbols(store)).toEqual(['BTC-USD', 'ETH-USD']);
  });
});

describe('lists', () => {
  beforeEach(() => vi.useRealTimers());

  it.each([
    { name: '', message: 'name.required' },
    { name: 'x'.repeat(61), message: 'name.tooLong' },
    { name: 'a\u202Eb', message: 'name.control' },
    { name: ' main ', message: 'name.exists {"name":"main"}' },
  ])('refuses the name $name and stores nothing', async ({ name, message }) => {
    const server = new FakeWatchlistServer();
    server.list('Main');
    const { store } = setup({ server });
    await store.getState().loadWatchlist();
    await expect(store.getState().createWatchlistGroup(name)).rejects.toThrow(message);
    expect(store.getState().watchlists).toHaveLength(1);
    expect(server.calls.some((c) => c.startsWith('POST list'))).toBe(false);
  });

  it('created offline it is kept locally, marked pending and created later', async () => {
    const server = new FakeWatchlistServer();
    server.list('Main');
    const { store } = setup({ server });
    await store.getState().loadWatchlist();
    server.offline = true;
    const id = await store.getState().createWatchlistGroup('Later');
    expect(id.startsWith('local-')).toBe(true);
    expect(store.getState().watchlists.find((g) => g.id === id)?.pendingSync).toBe(true);
    server.offline = false;
    await store.getState().flush();
    const made = server.lists.find((l) => l.name === 'Later')!;
    expect(store.getState().activeWatchlistId).toBe(made.id);
    expect(store.getState().watchlists.find((g) => g.id === made.id)?.pendingSync).toBeUndefined();
  });

  it('a refused delete puts back only that list, where it stood', async () => {
    const server = new FakeWatchlistServer();
    const a = server.list('A');
    const b = server.list('B');
    server.list('C');
    const { store } = setup({ server });
    await store.getState().loadWatchlist();
    store.getState().setActiveWatchlist(b);
    server.holdAnswers = true;
    const deleting = store.getState().deleteWatchlistGroup(b);
    expect(store.getState().activeWatchlistId).toBe(a);
    // Meanwhile another list is renamed locally.
    store.getState().watchlists.find((g) => g.name === 'C')!.name = 'C';
    server.failNext = 403;
    server.releaseAll();
    await expect(deleting).rejects.toThrow();
    expect(store.getState().watchlists.map((g) => g.name)).toEqual(['A', 'B', 'C']);
    expect(store.getState().activeWatchlistId).toBe(b);
  });

  it('never deletes the last list', async () => {
    const { store } = setup();
    await expect(store.getState().deleteWatchlistGroup('local-main')).rejects.toThrow('lastList');
  });
});

describe('folders', () => {
  afterEach(() => vi.useRealTimers());

  it('save 800 ms after the last change, and a stale tree gets our changes on top once', async () => {
    vi.useFakeTimers();
    const server = new FakeWatchlistServer();
    const { store } = setup({ server });
    await store.getState().loadFolders();
    const id = store.getState().createFolder('Tech');
    store.getState().addToFolder(id, 'aapl');
    // Another window saves first.
    server.folders = [{ id: 'other', name: 'Other', parentId: null, items: [], expanded: true }];
    server.folderVersion += 1;
    await vi.advanceTimersByTimeAsync(799);
    expect(server.calls.filter((c) => c.startsWith('PUT folders'))).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    await vi.runOnlyPendingTimersAsync();
    expect(server.calls.filter((c) => c.startsWith('PUT folders'))).toHaveLength(2);
    expect(server.folders.map((f) => `${f.id}:${f.items.join(',')}`)).toEqual(['other:', `${id}:AAPL`]);
    expect(store.getState().folders.map((f) => f.id)).toEqual(['other', id]);
  });
});

describe('recently viewed', () => {
  it('keeps ten, most recent first, one per symbol', () => {
    const { store } = setup();
    for (let i = 0; i < 11; i++) store.getState().addToRecentlyViewed(asset(`S${i}`));
    store.getState().addToRecentlyViewed(asset('s5'));
    const recent = store.getState().recentlyViewed.map((a) => a.symbol);
    expect(recent).toHaveLength(10);
    expect(recent[0]).toBe('S5');
    expect(recent).not.toContain('S0');
    expect(new Set(recent).size).toBe(10);
  });
});
