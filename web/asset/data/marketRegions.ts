/** The market calendar's regions, fetched at most every 5 minutes; null while unavailable. */
import { apiClient } from '../../foundation/api/apiClient';
import { readMarketRegions, type MarketRegion } from '../logic/refreshPeriod';
import { sectionPaths } from '../logic/requests';

const KEEP_MS = 5 * 60_000;
let cached: { at: number; regions: MarketRegion[] | null } | null = null;
let pending: Promise<MarketRegion[] | null> | null = null;

export function marketRegions(): Promise<MarketRegion[] | null> {
  if (cached && Date.now() - cached.at < KEEP_MS) return Promise.resolve(cached.regions);
  pending ??= apiClient
    .get(sectionPaths.regions())
    .then((reply) => readMarketRegions(reply))
    .catch(() => null)
    .then((regions) => {
      cached = { at: Date.now(), regions: regions && regions.length > 0 ? regions : null };
      pending = null;
      return cached.regions;
    });
  return pending;
}
