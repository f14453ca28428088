import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { DataClock, VisibilitySource } from '../../market';
import type { HeatmapPayload } from '../readers/heatmap';
import { readMarketOverview, type MarketOverview } from '../readers/marketOverview';
import { applyPrices, createDashboardDataStore, FULL_POLL_MS, PRICE_POLL_MS } from './dashboardDataStore';
import { createHeatmapFeed } from './heatmapFeed';
import { createMoversCache, storagePersistence } from './moversCache';
import { regionsExpiry } from './regionsCache';

function manualClock(start = 0) {
  let now = start;
  let next = 1;
  const timers = new Map<number, { run: () => void; every: number; due: number }>();
  return {
    now: () => now,
    setInterval(run: () => void, every: number) {
      const id = next++;
      timers.set(id, { run, every, due: now + every });
      return id;
    },
    clearInterval(id: unknown) {
      timers.delete(id as number);
    },
    advance(ms: number) {
      const end = now + ms;
      for (;;) {
        const due = [...timers.values()].filter((t) => t.due <= end).sort((a, b) => a.due - b.due)[0];
        if (!due) break;
        now = due.due;
        due.due += due.every;
        due.run();
      }
      now = end;
    },
    timers: () => timers.size,
  } satisfies DataClock & Record<string, unknown>;
}

const visible: VisibilitySource = { isHidden: () => false, onVisible: () => () => {} };
const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

const overview = (timestamp: string, spy: number): MarketOverview =>
  readMarketOverview({ timestamp, indices: { SPY: { latestTrade: { p: spy }, prevDailyBar: { c: 100 } } }, crypto: { 'BTC/USD': { price: 1 } } });

describe('applyPrices', () => {
  it('drops an answer older than the data in hand', () => {
    expect(applyPrices(overview('2026-12-17T10:00:15Z', 101), { timestamp: '2026-12-17T10:00:00Z', indices: [] })).toBeNull();
  });

  it('replaces only the fields the answer carries', () => {
    const next = applyPrices(overview('2026-12-17T10:00:00Z', 101), { timestamp: '2026-12-17T10:00:15Z', indices: overview('x', 105).indices });
    expect(next?.indices[0]?.price).toBe(105);
    expect(next?.crypto).toEqual([{ pair: 'BTC/USD', price: 1, changePercent: 0 }]);
    expect(next?.timestamp).toBe('2026-12-17T10:00:15Z');
  });
});

describe('createDashboardDataStore', () => {
  it('loads once per page life, shares the polls between dashboards and stops with the last', async () => {
    const clock = manualClock();
    const loadOverview = vi.fn(async () => overview('2026-12-17T10:00:00Z', 101));
    const loadPrices = vi.fn(async () => ({ timestamp: '2026-12-17T10:00:15Z' }));
    const store = createDashboardDataStore({ loadOverview, loadPrices, loadSnapshots: async () => [], clock, visibility: visible });
    const stopA = store.getState().startPolling();
    const stopB = store.getState().startPolling();
    await flush();
    expect(loadOverview).toHaveBeenCalledTimes(1);
    clock.advance(PRICE_POLL_MS);
    await flush();
    clock.advance(PRICE_POLL_MS);
    await flush();
    expect(loadPrices).toHaveBeenCalledTimes(2);
    clock.advance(FULL_POLL_MS - PRICE_POLL_MS * 2);
    await flush();
    expect(loadOverview).toHaveBeenCalledTimes(2);
    stopA();
    stopB();
    expect(clock.timers()).toBe(0);
    store.getState().startPolling()();
    expect(loadOverview).toHaveBeenCalledTimes(2);
  });

  it('keeps the last data after a failed full load and records the failure', async () => {
    const loadOverview = vi.fn().mockResolvedValueOnce(overview('t', 101)).mockRejectedValueOnce(new Error('Heatmap down'));
    const store = createDashboardDataStore({ loadOverview, loadPrices: async () => ({}), loadSnapshots: async () => [], clock: manualClock(), visibility: visible });
    await store.getState().fetchDashboard();
    await store.getState().fetchDashboard();
    expect(store.getState().data?.indices[0]?.price).toBe(101);
    expect(store.getState().error).toEqual({ message: 'Heatmap down', status: null });
  });

  it('skips a regional fetch within 15 s and keeps the old snapshots after a failure', async () => {
    const clock = manualClock(1_000_000);
    const loadSnapshots = vi.fn().mockResolvedValueOnce(overview('t', 5).indices).mockRejectedValueOnce(new Error('down'));
    const store = createDashboardDataStore({ loadOverview: async () => overview('t', 1), loadPrices: async () => ({}), loadSnapshots, clock, visibility: visible });
    await store.getState().fetchIntlStocks('EU');
    await store.getState().fetchIntlStocks('EU');
    expect(loadSnapshots).toHaveBeenCalledTimes(1);
    expect(loadSnapshots.mock.calls[0]?.[0]).toContain('ITX.MC');
    clock.advance(16_000);
    await store.getState().fetchIntlStocks('EU');
    expect(store.getState().intl.EU.stocks).toHaveLength(1);
    expect(store.getState().intl.EU.loading).toBe(false);
  });
});

describe('createHeatmapFeed', () => {
  const payload = (asOf: string): HeatmapPayload => ({ asOf, market: 'sp500', tiles: [], unavailable: false, reason: null, marketCapProxy: null, tileMarketCapSource: null, mcapCoveragePct: null });

  it('makes one request per refresh for two subscribers and stops when both leave', async () => {
    const clock = manualClock();
    const load = vi.fn(async () => payload('t'));
    const feed = createHeatmapFeed<'sp500' | 'ibex35'>({ load, intervalMs: 30_000, skipWhenHidden: true, clock, visibility: visible });
    const a = vi.fn();
    const b = vi.fn();
    const stopA = feed.subscribe('sp500', a);
    const stopB = feed.subscribe('sp500', b);
    await flush();
    expect(load).toHaveBeenCalledTimes(1);
    clock.advance(30_000);
    await flush();
    expect(load).toHaveBeenCalledTimes(2);
    expect(b).toHaveBeenLastCalledWith({ data: payload('t'), error: null, loading: false });
    stopA();
    stopB();
    expect(clock.timers()).toBe(0);
    expect(feed.get('sp500')).toBeUndefined();
  });

  it('keeps the tiles shown when a later answer is invalid', async () => {
    const load = vi.fn().mockResolvedValueOnce(payload('first')).mockRejectedValueOnce(new Error('Heatmap: missing asOf'));
    const feed = createHeatmapFeed<'sp500'>({ load, intervalMs: 30_000, skipWhenHidden: true, clock: manualClock(), visibility: visible });
    const stop = feed.subscribe('sp500', () => {});
    await flush();
    await feed.reload('sp500');
    expect(feed.get('sp500')).toMatchObject({ data: { asOf: 'first' }, error: { message: 'Heatmap: missing asOf' } });
    stop();
  });
});

describe('mover cache over local storage', () => {
  beforeEach(() => localStorage.clear());
  afterEach(() => localStorage.clear());
  const path = '/movers/premarket?direction=up&limit=30';

  it.each([
    { label: '5 minutes old is used when the server fails', ageMs: 5 * 60_000, used: true },
    { label: '16 minutes old is refused', ageMs: 16 * 60_000, used: false },
  ])('$label', async ({ ageMs, used }) => {
    const clock = manualClock(50_000_000);
    localStorage.setItem(`vask:movers-cache:${path}`, JSON.stringify({ data: { movers: [{ symbol: 'NVDA' }] }, storedAt: clock.now() - ageMs }));
    const cache = createMoversCache(() => Promise.reject(new Error('503')), { clock });
    const result = cache.get(path);
    if (used) await expect(result).resolves.toEqual({ movers: [{ symbol: 'NVDA' }] });
    else await expect(result).rejects.toThrow('503');
  });

  it('skips corrupt entries and stores fresh answers with their time', async () => {
    const clock = manualClock(50_000_000);
    for (const text of ['{not json', '"text"', JSON.stringify({ data: 1, storedAt: 'yesterday' })]) {
      localStorage.setItem(`vask:movers-cache:${path}`, text);
      expect(storagePersistence.read(path)).toBeNull();
    }
    const cache = createMoversCache(async () => ({ movers: [] }), { clock });
    await cache.get(path);
    expect(JSON.parse(localStorage.getItem(`vask:movers-cache:${path}`)!)).toEqual({ data: { movers: [] }, storedAt: 50_000_000 });
  });
});

describe('regionsExpiry', () => {
  it.each([
    ['2026-12-17T23:30:00Z', '2026-12-18T00:00:00.000Z'],
    ['2026-12-17T10:00:00Z', '2026-12-17T11:00:00.000Z'],
  ])('stored at %s expires at %s', (storedAt, expires) => {
    expect(new Date(regionsExpiry(Date.parse(storedAt))).toISOString()).toBe(expires);
  });
});
