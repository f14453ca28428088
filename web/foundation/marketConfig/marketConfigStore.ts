/**
 * The market configuration, loaded once per start. A copy younger than an hour in session storage
 * is used instead of a request; a failure keeps the defaults.
 */
import { create } from 'zustand';
import { apiClient } from '../api/apiClient';
import { BOOT_KEYS } from '../storage/keys';
import { readJson, writeJson } from '../storage/storage';
import {
  DEFAULT_MARKET_CONFIG,
  parseMarketConfig,
  regionalNameIn,
  tickersForRegion,
  type MarketConfig,
} from './marketConfigModel';

export const MARKET_CONFIG_CACHE_MS = 3_600_000;

interface CachedMarketConfig {
  config: unknown;
  fetchedAt: number;
}

function isCachedConfig(value: unknown): value is CachedMarketConfig {
  if (!value || typeof value !== 'object') return false;
  const v = value as Record<string, unknown>;
  return typeof v.fetchedAt === 'number' && Number.isFinite(v.fetchedAt) && typeof v.config === 'object' && v.config !== null;
}

export interface MarketConfigState {
  config: MarketConfig;
  loading: boolean;
  loaded: boolean;
  error: string | null;
  loadConfig: () => Promise<void>;
}

let inFlight: Promise<void> | null = null;

export const useMarketConfigStore = create<MarketConfigState>((set, get) => ({
  config: DEFAULT_MARKET_CONFIG,
  loading: false,
  loaded: false,
  error: null,
  loadConfig: () => {
    if (inFlight) return inFlight;
    if (get().loaded) return Promise.resolve();
    const cached = readJson(BOOT_KEYS.marketConfigCache, isCachedConfig, { kind: 'session', removeInvalid: true });
    const age = cached ? Date.now() - cached.fetchedAt : Infinity;
    if (cached && age >= 0 && age < MARKET_CONFIG_CACHE_MS) {
      set({ config: parseMarketConfig(cached.config), loaded: true, error: null });
      return Promise.resolve();
    }
    set({ loading: true });
    inFlight = apiClient
      .get<unknown>('/market/config')
      .then((json) => {
        const config = parseMarketConfig(json);
        writeJson(BOOT_KEYS.marketConfigCache, { config, fetchedAt: Date.now() }, 'session');
        set({ config, loading: false, loaded: true, error: null });
      })
      .catch((err: unknown) => {
        const message = err instanceof Error && err.message ? err.message : 'Failed to load market config';
        set({ loading: false, loaded: true, error: message });
      })
      .finally(() => {
        inFlight = null;
      });
    return inFlight;
  },
}));

/** The region's default tickers, or the US list when the region has none. */
export function getTickersForRegion(region: string): readonly string[] {
  return tickersForRegion(useMarketConfigStore.getState().config, region);
}

/** The display name of a regional symbol (for example "Tencent" for 0700.HK), or null. */
export function getRegionalDisplayName(symbol: string): string | null {
  return regionalNameIn(useMarketConfigStore.getState().config, symbol);
}
