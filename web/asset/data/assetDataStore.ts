/**
 * One asset panel's data: quote and bars first, then the sections of its type, with a short
 * shared cache, silent refreshes that never replace shown data with an error, and a scope that
 * drops answers arriving after the asset, the user or the workspace changed.
 */
import { createStore, type StoreApi } from 'zustand/vanilla';
import type { AssetRef } from '../../market';
import { cleanBars, syntheticBar, type Bar } from '../logic/bars';
import { normalizeQuote, provisionalQuote, quoteFromBar, type AssetQuote } from '../logic/quote';
import { barsPath, quoteFromReply, quotePath } from '../logic/requests';
import { cacheKey, type AssetDataCache } from './assetDataCache';
import { SECTION_REQUESTS, flaggedSections, sectionPlan, type SectionData, type SectionKey } from './sections';

export const SCOPE_CHANGED = 'Asset panel scope changed';

export interface AssetDataDeps {
  /** A GET through the API client; `strict` asks for an uncached request answered with HTTP 200. */
  get(path: string, options: { strict: boolean; assertScope: () => void }): Promise<unknown>;
  cache: AssetDataCache;
  now(): number;
  /** Runs `run` after `ms`; returns the cancel. */
  schedule(run: () => void, ms: number): () => void;
  /** Who is signed in and which workspace is active: answers for another scope are dropped. */
  scopeKey(): string;
  warn(...parts: unknown[]): void;
}

export interface SectionFlags {
  loading: boolean;
  error: boolean;
}

export type LoadStatus = 'loading' | 'ready' | 'error';

export interface AssetDataState {
  asset: AssetRef;
  /** The price the list showed when the panel was opened from it. */
  listPrice?: number;
  status: LoadStatus;
  error: string | null;
  quote: AssetQuote | null;
  bars: Bar[];
  data: Partial<SectionData>;
  sections: Partial<Record<SectionKey, SectionFlags>>;
  refreshing: boolean;
  /** When the last load finished (0 before the first). */
  lastLoadAt: number;
  /** The last load got neither quote nor bars while older data stays on screen. */
  staleAfterFailure: boolean;

  load(options?: { silent?: boolean }): Promise<void>;
  retrySection(key: SectionKey): Promise<void>;
  /** A silent refresh when the period has passed since the last load (minus a second). */
  refreshDue(periodMs: number): void;
  /** A silent refresh when the data is over a minute old (tab shown again, window focused). */
  refreshIfStale(): void;
  dispose(): void;
}

const STALE_MS = 60_000;

export function noLiveDataMessage(symbol: string): string {
  return `No live market data available for ${symbol}.`;
}

export function createAssetDataStore(deps: AssetDataDeps, asset: AssetRef, listPrice?: number): StoreApi<AssetDataState> {
  const key = cacheKey(asset.type, asset.symbol);
  let disposed = false;
  let inFlight: Promise<void> | null = null;
  const timers = new Set<() => void>();
  const scope = deps.scopeKey();

  const assertScope = () => {
    if (disposed || deps.scopeKey() !== scope) throw new Error(SCOPE_CHANGED);
  };
  const alive = () => !disposed && deps.scopeKey() === scope;

  const store = createStore<AssetDataState>()((set, get) => {
    const setFlags = (key: SectionKey, flags: SectionFlags) => set((s) => ({ sections: { ...s.sections, [key]: flags } }));

    async function runSection(section: SectionKey, silent: boolean): Promise<void> {
      const request = SECTION_REQUESTS[section];
      if (!silent) setFlags(section, { loading: true, error: false });
      const paths = request.paths(asset.symbol, asset.type);
      const strict = request.strict === true;
      let value: SectionData[SectionKey];
      try {
        const replies = await Promise.all(
          paths.map((path) => {
            const reply = deps.get(path, { strict, assertScope });
            // Multi-request sections (commodities) read a failed part as nothing.
            return paths.length > 1 ? reply.catch(() => null) : reply;
          }),
        );
        if (!alive()) return;
        value = (request.read as (r: unknown[], s: string) => SectionData[SectionKey])(replies, asset.symbol);
        if (paths.length > 1 && value === null) throw new Error('empty');
      } catch {
        if (!alive()) return;
        if (request.quiet) {
          setFlags(section, { loading: false, error: false });
          if (!(section in get().data)) set((s) => ({ data: { ...s.data, [section]: null } }));
        } else {
          setFlags(section, { loading: false, error: !silent || (get().sections[section]?.error ?? false) });
        }
        return;
      }
      set((s) => ({ data: { ...s.data, [section]: value }, sections: { ...s.sections, [section]: { loading: false, error: false } } }));
      deps.cache.putSection(key, section, value as never);
    }

    function startSections(silent: boolean): void {
      const plan = sectionPlan(asset.type);
      for (const section of plan.now) void runSection(section, silent);
      for (const [delay, sections] of plan.later) {
        const cancel = deps.schedule(() => {
          timers.delete(cancel);
          if (alive()) for (const section of sections) void runSection(section, silent);
        }, delay);
        timers.add(cancel);
      }
    }

    async function fetchMarket(): Promise<{ quote: AssetQuote | null; bars: Bar[] }> {
      const [quoteReply, barsReply] = await Promise.allSettled([
        deps.get(quotePath(asset.type, asset.symbol), { strict: false, assertScope }),
        deps.get(barsPath(asset.type, asset.symbol, new Date(deps.now())), { strict: false, assertScope }),
      ]);
      const quote = quoteReply.status === 'fulfilled' ? normalizeQuote(quoteFromReply(asset.type, asset.symbol, quoteReply.value), asset.type) : null;
      const bars = barsReply.status === 'fulfilled' ? cleanBars(barsReply.value) : [];
      if (!quote && bars.length === 0) {
        const cause = quoteReply.status === 'rejected' ? quoteReply.reason : barsReply.status === 'rejected' ? barsReply.reason : 'empty reply';
        throw cause instanceof Error ? cause : new Error(String(cause));
      }
      return { quote, bars };
    }

    async function runLoad(silent: boolean): Promise<void> {
      let cacheHit = false;
      if (!silent) {
        const cached = deps.cache.fresh(key);
        if (cached && (cached.quote || cached.bars.length > 0)) {
          cacheHit = true;
          set({ quote: cached.quote, bars: cached.bars, data: { ...cached.data }, status: 'ready', error: null });
        } else if (listPrice !== undefined && listPrice > 0) {
          set({ quote: provisionalQuote(listPrice), status: 'ready', error: null });
        } else {
          const flags: Partial<Record<SectionKey, SectionFlags>> = {};
          for (const section of flaggedSections(asset.type)) flags[section] = { loading: true, error: false };
          set({ quote: null, bars: [], data: {}, sections: flags, status: 'loading', error: null });
        }
      }
      set({ refreshing: true });
      let market: { quote: AssetQuote | null; bars: Bar[] };
      try {
        market = await fetchMarket();
      } catch (cause) {
        if (!alive()) return;
        const shown = get().quote !== null || get().bars.length > 0;
        if (shown) {
          // Older data stays; a price that never came from a completed load is marked provisional.
          set({ refreshing: false, lastLoadAt: deps.now(), staleAfterFailure: true });
          return;
        }
        deps.warn('[AssetPanel]', asset.symbol, 'load failed:', cause);
        set({ refreshing: false, lastLoadAt: deps.now(), status: 'error', error: noLiveDataMessage(asset.symbol) });
        return;
      }
      if (!alive()) return;
      let { quote, bars } = market;
      const lastBar = bars[bars.length - 1];
      if ((!quote || !(quote.price > 0)) && lastBar) quote = quoteFromBar(lastBar, quote);
      if (bars.length === 0 && quote && quote.price > 0 && quote.timestamp > 0) bars = [syntheticBar(quote.price, quote.timestamp, quote.volume ?? 0)];
      set({ quote, bars, status: 'ready', error: null, refreshing: false, lastLoadAt: deps.now(), staleAfterFailure: false });
      deps.cache.putMarket(key, quote, bars);
      startSections(silent || cacheHit);
    }

    return {
      asset,
      ...(listPrice !== undefined ? { listPrice } : {}),
      status: 'loading',
      error: null,
      quote: null,
      bars: [],
      data: {},
      sections: {},
      refreshing: false,
      lastLoadAt: 0,
      staleAfterFailure: false,

      load(options = {}) {
        if (disposed) return Promise.resolve();
        if (inFlight) return inFlight;
        inFlight = runLoad(options.silent === true).finally(() => {
          inFlight = null;
        });
        return inFlight;
      },

      retrySection(section) {
        return runSection(section, false);
      },

      refreshDue(periodMs) {
        if (inFlight || disposed) return;
        if (deps.now() - get().lastLoadAt < periodMs - 1000) return;
        void get().load({ silent: true });
      },

      refreshIfStale() {
        if (inFlight || disposed) return;
        if (deps.now() - get().lastLoadAt > STALE_MS) void get().load({ silent: true });
      },

      dispose() {
        disposed = true;
        for (const cancel of timers) cancel();
        timers.clear();
      },
    };
  });
  return store;
}
