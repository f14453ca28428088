/** The dashboard's server calls, each answer read through its reader. */
import { apiClient } from '../foundation/api';
import { readHeatmapPayload, type HeatmapPayload } from './readers/heatmap';
import { readMacroDashboard, type MacroDashboard } from './readers/macro';
import { readMarketOverview, readPriceRefresh, readStockMap, type MarketOverview, type PriceFields, type StockQuote } from './readers/marketOverview';
import { readDailyMovers, readMoverList, type DailyMovers, type MoverList } from './readers/movers';
import { readMarketRegions, type MarketRegion } from './readers/regions';
import { readCryptoSentiment, type CryptoSentiment } from './readers/sentiment';
import { withQuery } from './logic/query';

export type HeatmapMarket = 'sp500' | 'ibex35';


export const dashboardApi = {
  marketOverview: async (): Promise<MarketOverview> => readMarketOverview(await apiClient.get('/dashboard/market-overview')),
  prices: async (): Promise<Partial<PriceFields>> => readPriceRefresh(await apiClient.get('/dashboard/prices', { noStore: true })),
  macro: async (): Promise<MacroDashboard> => readMacroDashboard(await apiClient.get('/macro/dashboard')),
  regions: async (): Promise<MarketRegion[]> => readMarketRegions(await apiClient.get('/market-calendar/regions')),
  snapshots: async (symbols: readonly string[]): Promise<StockQuote[]> =>
    readStockMap(await apiClient.get(withQuery('/stocks/snapshots/alpaca', { symbols: symbols.join(',') }))),
  cryptoSentiment: async (): Promise<CryptoSentiment> => readCryptoSentiment(await apiClient.get('/dashboard/crypto-sentiment', { noStore: true })),
  sectorHeatmap: async (market: HeatmapMarket): Promise<HeatmapPayload> => readHeatmapPayload(await apiClient.get(withQuery('/heatmap/sector', { market }))),
  cryptoHeatmap: async (limit: number): Promise<HeatmapPayload> =>
    readHeatmapPayload(await apiClient.get(withQuery('/heatmap/crypto', { limit: Math.min(250, Math.max(1, Math.round(limit))) }))),
  /** Raw mover answer by full path (the mover cache stores it as received). */
  moversRaw: (path: string): Promise<unknown> => apiClient.get(path),
};

export { readMoverList, readDailyMovers, type MoverList, type DailyMovers };
