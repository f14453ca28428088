/**
 * Market regions, kept in memory until the next UTC midnight and never longer than an hour, so
 * today's holiday never carries into tomorrow. A failed read gives nothing and is retried on the
 * next use.
 */
import { createCachedLoader, type DataClock } from '../../market';
import type { MarketRegion } from '../readers/regions';

const DAY_MS = 86_400_000;
export const REGIONS_MAX_AGE_MS = 3_600_000;

export function regionsExpiry(storedAt: number): number {
  const nextMidnight = (Math.floor(storedAt / DAY_MS) + 1) * DAY_MS;
  return Math.min(nextMidnight, storedAt + REGIONS_MAX_AGE_MS);
}

export function createRegionsCache(load: () => Promise<MarketRegion[]>, clock?: Pick<DataClock, 'now'>) {
  const loader = createCachedLoader<MarketRegion[]>({ load, freshForMs: REGIONS_MAX_AGE_MS, expiresAt: (_v, storedAt) => regionsExpiry(storedAt), clock });
  return {
    async get(): Promise<MarketRegion[]> {
      try {
        return await loader.get('regions');
      } catch {
        return [];
      }
    },
  };
}
