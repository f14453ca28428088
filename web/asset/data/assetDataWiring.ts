/**
 * The page's asset data: one cache per run, requests through the API client, and the session
 * generation (advanced at every sign-in, sign-out and account switch) as the panel scope.
 */
import { apiClient } from '../../foundation/api/apiClient';
import { currentSessionGeneration } from '../../foundation/api/sessionGeneration';
import type { AssetRef } from '../../market';
import { cacheKey, createAssetDataCache, type AssetCacheEntry } from './assetDataCache';
import { createAssetDataStore } from './assetDataStore';

export const assetDataCache = createAssetDataCache();

export function createPanelDataStore(asset: AssetRef, listPrice?: number) {
  return createAssetDataStore(
    {
      get: (path, { strict, assertScope }) => apiClient.get(path, strict ? { noStore: true, requireStatus200: true, assertScope } : { assertScope }),
      cache: assetDataCache,
      now: () => Date.now(),
      schedule(run, ms) {
        const timer = setTimeout(run, ms);
        return () => clearTimeout(timer);
      },
      scopeKey: () => String(currentSessionGeneration()),
      warn: (...parts) => console.warn(...parts),
    },
    asset,
    listPrice,
  );
}

/** The newest cached data of an asset, whatever its age (the state block says how old). */
export function newestAssetEntry(asset: Pick<AssetRef, 'type' | 'symbol'>): AssetCacheEntry | undefined {
  return assetDataCache.latest(cacheKey(asset.type, asset.symbol));
}
