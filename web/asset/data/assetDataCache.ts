/**
 * The run's asset data cache: one entry per asset type, symbol and range, served for 60 seconds
 * after its fetch. The type is part of the key, so a stock and a crypto pair of the same letters
 * never share a quote or a state block.
 */
import type { AssetType } from '../../market';
import type { Bar } from '../logic/bars';
import type { AssetQuote } from '../logic/quote';
import type { SectionData } from './sections';

export const CACHE_TTL_MS = 60_000;
export const PANEL_RANGE = '3M';

export interface AssetCacheEntry {
  quote: AssetQuote | null;
  bars: Bar[];
  data: Partial<SectionData>;
  fetchedAt: number;
}

export function cacheKey(type: AssetType, symbol: string, range = PANEL_RANGE): string {
  return `${type}:${symbol.toUpperCase()}:${range}`;
}

export interface AssetDataCache {
  /** The entry while it is fresh, else undefined. */
  fresh(key: string): AssetCacheEntry | undefined;
  /** The entry whatever its age (the state block states how old it is). */
  latest(key: string): AssetCacheEntry | undefined;
  putMarket(key: string, quote: AssetQuote | null, bars: Bar[]): void;
  putSection<K extends keyof SectionData>(key: string, field: K, value: SectionData[K]): void;
  clear(): void;
}

export function createAssetDataCache(now: () => number = Date.now): AssetDataCache {
  const entries = new Map<string, AssetCacheEntry>();
  return {
    fresh(key) {
      const entry = entries.get(key);
      return entry && now() - entry.fetchedAt < CACHE_TTL_MS ? entry : undefined;
    },
    latest: (key) => entries.get(key),
    putMarket(key, quote, bars) {
      const previous = entries.get(key);
      entries.set(key, { quote, bars, data: previous?.data ?? {}, fetchedAt: now() });
    },
    putSection(key, field, value) {
      const entry = entries.get(key) ?? { quote: null, bars: [], data: {}, fetchedAt: now() };
      entries.set(key, { ...entry, data: { ...entry.data, [field]: value } });
    },
    clear: () => entries.clear(),
  };
}
