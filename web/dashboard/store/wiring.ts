/** The page's dashboard data instances, wired to the API client and the debug log. */
import { debugError, debugLog, debugWarn } from '../../foundation/boot/debugLog';
import { dashboardApi, type HeatmapMarket } from '../api';
import { createDashboardDataStore } from './dashboardDataStore';
import { createHeatmapFeed } from './heatmapFeed';
import { createMacroStore } from './macroStore';
import { createMoversCache } from './moversCache';
import { createRegionsCache } from './regionsCache';

const SCOPE = 'dashboard';

export const useDashboardData = createDashboardDataStore({
  loadOverview: dashboardApi.marketOverview,
  loadPrices: dashboardApi.prices,
  loadSnapshots: dashboardApi.snapshots,
  log: {
    info: (message, details) => debugLog(SCOPE, message, details),
    warn: (message, details) => debugWarn(SCOPE, message, details),
    error: (message, details) => debugError(SCOPE, message, details),
  },
});

export const useMacroStore = createMacroStore({ load: dashboardApi.macro });

export const regionsCache = createRegionsCache(dashboardApi.regions);

export const moversCache = createMoversCache(dashboardApi.moversRaw);

export const sectorHeatmapFeed = createHeatmapFeed<HeatmapMarket>({ load: dashboardApi.sectorHeatmap, intervalMs: 30_000, skipWhenHidden: true });

export const CRYPTO_HEATMAP_LIMIT = 100;
export const cryptoHeatmapFeed = createHeatmapFeed<'crypto'>({ load: () => dashboardApi.cryptoHeatmap(CRYPTO_HEATMAP_LIMIT), intervalMs: 60_000, skipWhenHidden: false });
