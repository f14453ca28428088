import { describe, expect, it, vi } from 'vitest';
import type { AssetRef } from '../../market';
import { createAssetDataCache } from './assetDataCache';
import { SCOPE_CHANGED, createAssetDataStore, type AssetDataDeps } from './assetDataStore';

const AAPL: AssetRef = { symbol: 'AAPL', type: 'STOCK', name: 'Apple' };
const BAR_ROWS = { bars: [{ time: 1_772_000_000, open: 1, high: 2, low: 0.5, close: 1.5, volume: 10 }, { time: 1_772_086_400, open: 1.5, high: 2.5, low: 1, close: 2, volume: 12 }] };
const QUOTE = { price: 190, change: 1, changePercent: 0.5, previousClose: 189 };

type Route = (path: string) => unknown;

/** A fake server: each route answers a value or throws; the clock and timers are manual. */
function harness(routes: Record<string, Route>, options: { scope?: () => string } = {}) {
  let now = Date.parse('2026-03-02T15:00:00Z');
  const pending: { at: number; run: () => void }[] = [];
  const calls: string[] = [];
  const warn = vi.fn();
  const cache = createAssetDataCache(() => now);
  const deps: AssetDataDeps = {
    async get(path, { assertScope }) {
      calls.push(path);
      await Promise.resolve();
      assertScope();
      const prefix = Object.keys(routes).find((p) => path.startsWith(p));
      if (!prefix) throw new Error(`no route ${path}`);
      return (routes[prefix] as Route)(path);
    },
    cache,
    now: () => now,
    schedule(run, ms) {
      const entry = { at: now + ms, run };
      pending.push(entry);
      return () => pending.splice(pending.indexOf(entry) >>> 0, 1);
    },
    scopeKey: options.scope ?? (() => 'user-1'),
    warn,
  };
  const advance = async (ms: number) => {
    now += ms;
    for (const entry of [...pending].filter((e) => e.at <= now)) {
      pending.splice(pending.indexOf(entry), 1);
      entry.run();
    }
    await flush();
  };
  return { deps, calls, warn, cache, advance, setNow: (ms: number) => (now = ms) };
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));
const fail = (status: number) => () => {
  throw Object.assign(new Error(`HTTP ${status}`), { status });
};

describe('asset data load sequence', () => {
  it('loads quote and bars first, stock sections at once and after the stagger', async () => {
    const h = harness({ '/stocks/quote/': () => QUOTE, '/stocks/bars': () => BAR_ROWS, '/': () => ({}) });
    const store = createAssetDataStore(h.deps, AAPL);
    await store.getState().load();
    await flush();
    expect(store.getState()).toMatchObject({ status: 'ready', quote: { price: 190 } });
    expect(store.getState().bars).toHaveLength(2);
    expect(h.calls.slice(0, 2)).toEqual(['/stocks/quote/AAPL', '/stocks/bars?symbol=AAPL&timeframe=1Day&range=3M']);
    expect(h.calls.some((c) => c.startsWith('/stocks/fundamentals/AAPL'))).toBe(true);
    expect(h.calls.some((c) => c.startsWith('/stocks/AAPL/filings'))).toBe(false);
    await h.advance(350);
    expect(h.calls.some((c) => c.startsWith('/stocks/AAPL/filings?limit=20'))).toBe(true);
    expect(h.calls.some((c) => c.startsWith('/news'))).toBe(false);
    await h.advance(100);
    expect(h.calls.some((c) => c.startsWith('/news?tickers=AAPL&limit=10'))).toBe(true);
  });

  it('a failing quote route shows the last bar close without change', async () => {
    const h = harness({ '/stocks/quote/': fail(500), '/stocks/bars': () => BAR_ROWS, '/': () => ({}) });
    const store = createAssetDataStore(h.deps, AAPL);
    await store.getState().load();
    expect(store.getState().quote).toMatchObject({ price: 2, priceKind: 'barClose', changeAvailable: false });
  });

  it('quote and bars failing give the error view, and Retry recovers once the fault is cleared', async () => {
    let broken = true;
    const h = harness({
      '/stocks/quote/': () => (broken ? fail(503)() : QUOTE),
      '/stocks/bars': () => (broken ? fail(503)() : BAR_ROWS),
      '/': () => ({}),
    });
    const store = createAssetDataStore(h.deps, AAPL);
    await store.getState().load();
    expect(store.getState()).toMatchObject({ status: 'error', error: 'No live market data available for AAPL.' });
    expect(h.warn).toHaveBeenCalledWith('[AssetPanel]', 'AAPL', 'load failed:', expect.any(Error));
    broken = false;
    await store.getState().load();
    expect(store.getState()).toMatchObject({ status: 'ready', error: null, quote: { price: 190 } });
  });

  it('a list price kept after a failed load is provisional and the failure is remembered', async () => {
    const h = harness({ '/stocks/quote/': fail(503), '/stocks/bars': fail(503) });
    const store = createAssetDataStore(h.deps, AAPL, 187.5);
    await store.getState().load();
    expect(store.getState()).toMatchObject({ status: 'ready', quote: { price: 187.5, provisional: true }, staleAfterFailure: true });
  });

  it('bars in hand stay after a failed refresh, and a silent refresh never raises errors', async () => {
    let broken = false;
    const h = harness({ '/stocks/quote/': () => (broken ? fail(500)() : QUOTE), '/stocks/bars': () => (broken ? fail(500)() : BAR_ROWS), '/stocks/fundamentals': () => (broken ? fail(500)() : {}), '/': () => ({}) });
    const store = createAssetDataStore(h.deps, AAPL);
    await store.getState().load();
    await flush();
    broken = true;
    await store.getState().load({ silent: true });
    await flush();
    expect(store.getState().bars).toHaveLength(2);
    expect(store.getState().status).toBe('ready');
    expect(store.getState().sections.fundamentals).toEqual({ loading: false, error: false });
  });

  it('a synthetic bar stands in when only a timed quote arrives', async () => {
    const h = harness({ '/stocks/quote/': () => ({ ...QUOTE, timestamp: '2026-03-02T14:00:00Z' }), '/stocks/bars': () => ({ bars: [] }), '/': () => ({}) });
    const store = createAssetDataStore(h.deps, AAPL);
    await store.getState().load();
    expect(store.getState().bars).toEqual([{ time: Date.parse('2026-03-02T14:00:00Z') / 1000, open: 190, high: 190, low: 190, close: 190, volume: 0 }]);
  });
});

describe('asset data cache and scope', () => {
  it('keys by type: a stock and a crypto pair of the same letters never share a quote', async () => {
    const h = harness({ '/stocks/quote/': () => QUOTE, '/stocks/bars': () => BAR_ROWS, '/crypto/prices': () => ({ X: { price: 5 } }), '/crypto/bars': () => ({ bars: [] }), '/': () => ({}) });
    await createAssetDataStore(h.deps, { symbol: 'X', type: 'STOCK', name: 'X' }).getState().load();
    const crypto = createAssetDataStore(h.deps, { symbol: 'X', type: 'CRYPTO', name: 'X' });
    await crypto.getState().load();
    expect(crypto.getState().quote?.price).toBe(5);
    expect(h.cache.latest('STOCK:X:3M')?.quote?.price).toBe(190);
    expect(h.cache.latest('CRYPTO:X:3M')?.quote?.price).toBe(5);
  });

  it('a second panel within 60 s is served from the cache, and after 60 s it loads again', async () => {
    const h = harness({ '/stocks/quote/': () => QUOTE, '/stocks/bars': () => BAR_ROWS, '/': () => ({}) });
    await createAssetDataStore(h.deps, AAPL).getState().load();
    const second = createAssetDataStore(h.deps, AAPL);
    const loading = second.getState().load();
    expect(second.getState().quote?.price).toBe(190);
    await loading;
    await h.advance(61_000);
    const third = createAssetDataStore(h.deps, AAPL);
    void third.getState().load();
    expect(third.getState().status).toBe('loading');
  });

  it('answers arriving after a change of user are dropped', async () => {
    let user = 'user-1';
    const h = harness({ '/stocks/quote/': () => QUOTE, '/stocks/bars': () => BAR_ROWS, '/': () => ({}) }, { scope: () => user });
    const store = createAssetDataStore(h.deps, AAPL);
    const loading = store.getState().load();
    user = 'user-2';
    await loading;
    expect(store.getState().quote).toBeNull();
    expect(SCOPE_CHANGED).toBe('Asset panel scope changed');
  });

  it('refreshes only when due, and one load runs at a time', async () => {
    const h = harness({ '/stocks/quote/': () => QUOTE, '/stocks/bars': () => BAR_ROWS, '/': () => ({}) });
    const store = createAssetDataStore(h.deps, AAPL);
    const first = store.getState().load();
    expect(store.getState().load()).toBe(first);
    await first;
    const before = h.calls.filter((c) => c.startsWith('/stocks/quote')).length;
    store.getState().refreshDue(30_000);
    await h.advance(28_000);
    store.getState().refreshDue(30_000);
    await flush();
    expect(h.calls.filter((c) => c.startsWith('/stocks/quote')).length).toBe(before);
    await h.advance(1_500);
    store.getState().refreshDue(30_000);
    await flush();
    expect(h.calls.filter((c) => c.startsWith('/stocks/quote')).length).toBe(before + 1);
  });

  it('a section failure shows its error unless silent, and Retry re-runs it', async () => {
    let ratings: unknown = null;
    const h = harness({ '/stocks/quote/': () => QUOTE, '/stocks/bars': () => BAR_ROWS, '/stocks/AAPL/ratings': () => (ratings ? ratings : fail(500)()), '/': () => ({}) });
    const store = createAssetDataStore(h.deps, AAPL);
    await store.getState().load();
    await h.advance(350);
    expect(store.getState().sections.ratings).toEqual({ loading: false, error: true });
    ratings = { ratings: { totalAnalysts: 3, buy: 3 } };
    await store.getState().retrySection('ratings');
    expect(store.getState().sections.ratings).toEqual({ loading: false, error: false });
    expect(store.getState().data.ratings?.total).toBe(3);
  });

  it('a commodity counts as failed only when all three parts are empty', async () => {
    const h = harness({
      '/commodities/quotes': () => ({ 'GC=F': { price: 2400 } }),
      '/commodities/timeseries': () => ({ data: [] }),
      '/commodities/statistics': fail(500),
      '/commodities/related': fail(500),
      '/commodities/seasonality': () => ({ years: 5, monthlyReturns: [{ month: 1, avgReturn: 1 }] }),
      '/': () => ({}),
    });
    const store = createAssetDataStore(h.deps, { symbol: 'GC=F', type: 'COMMODITY', name: 'Gold' });
    await store.getState().load();
    await flush();
    expect(store.getState().data.commodity?.seasonality?.months).toHaveLength(1);
    expect(store.getState().sections.commodity).toEqual({ loading: false, error: false });
  });
});
