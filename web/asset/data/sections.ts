/**
 * The sections the panel loads after quote and bars: their requests, readers and which asset
 * types load them. A reader returning null means "nothing to show".
 */
import type { AssetType } from '../../market';
import { readMarketStructure, type MarketStructure } from '../logic/structure';
import { readTechnicalSummary, type TechnicalSummary } from '../logic/technicals';
import { forexKey, newsPath, requestSymbol, sectionPaths, structurePath, technicalPath } from '../logic/requests';
import {
  COIN_FIELDS,
  readCommodityStats,
  readCryptoSentiment,
  readForexQuote,
  readNews,
  readNumbers,
  readOrderBook,
  readRelated,
  readSeasonality,
  readStatusText,
  readTrades,
  type CoinMarketData,
  type CommodityStats,
  type CryptoSentiment,
  type ForexQuote,
  type NewsItem,
  type OrderBook,
  type RelatedCommodity,
  type SeasonalMonth,
  type Trade,
} from '../logic/sectionReaders';
import { readEarnings, type EarningsView } from '../logic/earnings';
import { readFilings, readFundamentals, readPoliticianTrades, readRatings, type Filing, type Fundamentals, type PoliticianTrade, type Ratings } from '../logic/stockReaders';

export interface CommodityData {
  stats: CommodityStats | null;
  related: { category?: string; related: RelatedCommodity[] } | null;
  seasonality: { years?: number; months: SeasonalMonth[] } | null;
}

export interface SectionData {
  technical: TechnicalSummary | null;
  marketStructure: MarketStructure | null;
  news: NewsItem[];
  fundamentals: Fundamentals | null;
  ratings: Ratings | null;
  earnings: EarningsView | null;
  filings: Filing[];
  politician: PoliticianTrade[];
  orderBook: OrderBook | null;
  marketData: CoinMarketData | null;
  trades: Trade[];
  cryptoSentiment: CryptoSentiment | null;
  forexQuote: ForexQuote | null;
  sessionStatus: string | null;
  commodity: CommodityData | null;
}

export type SectionKey = keyof SectionData;

export interface SectionRequest<K extends SectionKey> {
  paths: (symbol: string, type: AssetType) => string[];
  read: (replies: unknown[], symbol: string) => SectionData[K];
  /** Failures read as "nothing" instead of an error. */
  quiet?: boolean;
  /** Never served from the request cache; only HTTP 200 counts; bound to the panel scope. */
  strict?: boolean;
}

const one = <T>(read: (reply: unknown) => T) => (replies: unknown[]) => read(replies[0]);

export const SECTION_REQUESTS: { [K in SectionKey]: SectionRequest<K> } = {
  technical: { paths: (s, t) => [technicalPath(t, s)], read: one(readTechnicalSummary), quiet: true },
  marketStructure: { paths: (s, t) => [structurePath(t, s)], read: one(readMarketStructure), quiet: true },
  news: { paths: (s) => [newsPath(s)], read: one(readNews) },
  fundamentals: { paths: (s) => [sectionPaths.fundamentals(s)], read: one(readFundamentals) },
  ratings: { paths: (s) => [sectionPaths.ratings(s)], read: one(readRatings) },
  filings: { paths: (s) => [sectionPaths.filings(s)], read: one(readFilings), strict: true },
  earnings: { paths: (s) => [sectionPaths.earnings(s)], read: one(readEarnings), strict: true },
  politician: { paths: (s) => [sectionPaths.politician(s)], read: one(readPoliticianTrades) },
  orderBook: { paths: (s) => [sectionPaths.orderBook(s)], read: one(readOrderBook), quiet: true },
  marketData: { paths: (s) => [sectionPaths.marketData(s)], read: one((r) => readNumbers(r, COIN_FIELDS)), quiet: true },
  trades: { paths: (s) => [sectionPaths.trades(s)], read: one(readTrades), quiet: true },
  cryptoSentiment: { paths: () => [sectionPaths.cryptoSentiment()], read: one(readCryptoSentiment), quiet: true },
  forexQuote: { paths: (s) => [`/forex/quotes?pairs=${encodeURIComponent(requestSymbol('FOREX', s))}`], read: (r, s) => readForexQuote(r[0], forexKey(requestSymbol('FOREX', s))) },
  sessionStatus: {
    paths: (_s, t) => [t === 'FOREX' ? sectionPaths.forexStatus() : sectionPaths.marketStatus()],
    read: one(readStatusText),
    quiet: true,
  },
  commodity: {
    paths: (s) => [sectionPaths.commodityStats(s), sectionPaths.related(s), sectionPaths.seasonality(s)],
    read: (replies) => {
      const data: CommodityData = { stats: readCommodityStats(replies[0]), related: readRelated(replies[1]), seasonality: readSeasonality(replies[2]) };
      return data.stats || data.related || data.seasonality ? data : null;
    },
  },
};

/** Sections loaded at once after quote and bars, and those that wait (ms) so quote and chart come first. */
export function sectionPlan(type: AssetType): { now: SectionKey[]; later: [number, SectionKey[]][] } {
  const common: SectionKey[] = ['technical', 'marketStructure'];
  switch (type) {
    case 'STOCK':
      return { now: ['fundamentals', ...common, 'sessionStatus'], later: [[350, ['ratings', 'earnings', 'filings', 'politician']], [450, ['news']]] };
    case 'FOREX':
      return { now: ['forexQuote', 'sessionStatus', ...common], later: [[450, ['news']]] };
    case 'CRYPTO':
      return { now: ['orderBook', 'marketData', 'trades', 'cryptoSentiment', ...common], later: [[450, ['news']]] };
    case 'COMMODITY':
      return { now: ['commodity', ...common], later: [[450, ['news']]] };
  }
}

/** The sections whose loading flags a first, uncached load raises. */
export function flaggedSections(type: AssetType): SectionKey[] {
  const always: SectionKey[] = ['technical', 'marketStructure', 'news'];
  if (type === 'STOCK') return [...always, 'fundamentals', 'ratings', 'earnings', 'filings', 'politician'];
  if (type === 'CRYPTO') return [...always, 'orderBook', 'marketData'];
  if (type === 'COMMODITY') return [...always, 'commodity'];
  return always;
}
