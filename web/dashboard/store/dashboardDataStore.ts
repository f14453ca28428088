/**
 * The dashboard's market data: one full overview load, a lighter price refresh, and the regional
 * stock snapshots. Polling is shared by every mounted dashboard (prices every 15 s, full load
 * every 180 s, hidden ticks skipped); the first dashboard also runs one full load per page life.
 */
import { create, type StoreApi, type UseBoundStore } from 'zustand';
import { createPoller, systemClock, type DataClock, type VisibilitySource } from '../../market';
import type { MarketOverview, PriceFields, StockQuote } from '../readers/marketOverview';
import { toLoadError, type LoadError } from './loadError';
import { REGIONAL_STOCKS, type StockRegion } from './regionalStocks';

export const PRICE_POLL_MS = 15_000;
export const FULL_POLL_MS = 180_000;
export const INTL_REFRESH_MS = 15_000;
const PRICE_WARN_EVERY_MS = 60_000;

export interface DashboardDataDeps {
  loadOverview: () => Promise<MarketOverview>;
  loadPrices: () => Promise<Partial<PriceFields>>;
  loadSnapshots: (symbols: readonly string[]) => Promise<StockQuote[]>;
  clock?: DataClock;
  visibility?: VisibilitySource;
  log?: { info(message: string, details?: unknown): void; warn(message: string, details?: unknown): void; error(message: string, details?: unknown): void };
}

export interface IntlRegionState {
  stocks: StockQuote[];
  fetchedAt: number | null;
  loading: boolean;
}

export interface DashboardDataState {
  data: MarketOverview | null;
  loading: boolean;
  error: LoadError | null;
  lastUpdated: number | null;
  lastFullUpdated: number | null;
  intl: Record<StockRegion, IntlRegionState>;
  fetchDashboard(): Promise<void>;
  fetchPrices(): Promise<void>;
  fetchIntlStocks(region: StockRegion): Promise<void>;
  /** Registers a mounted dashboard; the returned function unregisters it. */
  startPolling(): () => void;
}

const emptyRegion = (): IntlRegionState => ({ stocks: [], fetchedAt: null, loading: false });

function timestampMs(value: string | null | undefined): number | null {
  if (!value) return null;
  const at = Date.parse(value);
  return Number.isFinite(at) ? at : null;
}

/** Applies a price answer: dropped when older than the data in hand; absent fields keep theirs. */
export function applyPrices(data: MarketOverview, prices: Partial<PriceFields>): MarketOverview | null {
  const had = timestampMs(data.timestamp);
  const got = timestampMs(prices.timestamp);
  if (had !== null && got !== null && got < had) return null;
  const next: MarketOverview = { ...data };
  if (prices.indices) next.indices = prices.indices;
  if (prices.globalIndices) next.globalIndices = prices.globalIndices;
  if (prices.crypto) next.crypto = prices.crypto;
  if (prices.forex) next.forex = prices.forex;
  if (prices.commodities) next.commodities = prices.commodities;
  if (prices.tickerStocks) next.tickerStocks = prices.tickerStocks;
  if (prices.timestamp) next.timestamp = prices.timestamp;
  return next;
}

const silentLog = { info() {}, warn() {}, error() {} };

export function createDashboardDataStore(deps: DashboardDataDeps): UseBoundStore<StoreApi<DashboardDataState>> {
  const clock = deps.clock ?? systemClock;
  const log = deps.log ?? silentLog;
  let fullRunning = false;
  let pricesPending: Promise<void> | null = null;
  let firstLoadDone = false;
  let lastPriceWarnAt = -Infinity;

  return create<DashboardDataState>((set, get) => {
    const fetchDashboard = async () => {
      if (fullRunning) {
        log.info('fetchDashboard skipped (already loading)');
        return;
      }
      fullRunning = true;
      const started = clock.now();
      set({ loading: true });
      log.info('market-overview request start');
      try {
        const data = await deps.loadOverview();
        const now = clock.now();
        log.info('market-overview ok', { ms: now - started });
        set({ data, loading: false, error: null, lastUpdated: now, lastFullUpdated: now });
      } catch (error) {
        const failure = toLoadError(error, 'Failed to load dashboard');
        log.error('market-overview failed', { message: failure.message, status: failure.status, path: '/dashboard/market-overview' });
        set({ loading: false, error: failure });
      } finally {
        fullRunning = false;
      }
    };

    const fetchPrices = () => {
      if (!get().data) return Promise.resolve();
      if (pricesPending) return pricesPending;
      pricesPending = (async () => {
        try {
          const prices = await deps.loadPrices();
          const current = get().data;
          if (!current) return;
          const next = applyPrices(current, prices);
          if (next) set({ data: next, lastUpdated: clock.now() });
        } catch (error) {
          const now = clock.now();
          if (now - lastPriceWarnAt >= PRICE_WARN_EVERY_MS) {
            lastPriceWarnAt = now;
            log.warn('prices refresh failed (will retry on next poll)', toLoadError(error, '').message);
          }
        } finally {
          pricesPending = null;
        }
      })();
      return pricesPending;
    };

    const pricePoll = createPoller({ intervalMs: PRICE_POLL_MS, run: fetchPrices, runOnStart: false, clock, visibility: deps.visibility });
    const fullPoll = createPoller({ intervalMs: FULL_POLL_MS, run: fetchDashboard, runOnStart: false, clock, visibility: deps.visibility });

    return {
      data: null,
      loading: false,
      error: null,
      lastUpdated: null,
      lastFullUpdated: null,
      intl: { EU: emptyRegion(), ASIA: emptyRegion(), LATAM: emptyRegion() },
      fetchDashboard,
      fetchPrices,
      async fetchIntlStocks(region) {
        const state = get().intl[region];
        if (state.loading) return;
        if (state.fetchedAt !== null && clock.now() - state.fetchedAt < INTL_REFRESH_MS) return;
        const setRegion = (patch: Partial<IntlRegionState>) => set((s) => ({ intl: { ...s.intl, [region]: { ...s.intl[region], ...patch } } }));
        setRegion({ loading: true });
        try {
          const stocks = await deps.loadSnapshots(REGIONAL_STOCKS[region].map((s) => s.symbol));
          setRegion({ stocks, fetchedAt: clock.now(), loading: false });
        } catch (error) {
          log.warn(`regional stocks ${region} failed`, toLoadError(error, '').message);
          setRegion({ loading: false });
        }
      },
      startPolling() {
        if (!firstLoadDone) {
          firstLoadDone = true;
          void fetchDashboard();
        }
        const releasePrices = pricePoll.acquire();
        const releaseFull = fullPoll.acquire();
        return () => {
          releasePrices();
          releaseFull();
        };
      },
    };
  });
}
