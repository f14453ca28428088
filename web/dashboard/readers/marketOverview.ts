/** The market overview and its price refresh, as the dashboard widgets read them. */
import { asArray, asObject, num, numOr, objectEntries, plainText, str, type Obj } from './fields';

export interface StockQuote {
  symbol: string;
  price: number;
  previousClose: number;
  change: number;
  changePercent: number;
  open: number | null;
  high: number | null;
  low: number | null;
  volume: number | null;
  avgVolume: number | null;
  week52High: number | null;
  week52Low: number | null;
  currency: string | null;
}

export interface GlobalIndex {
  symbol: string;
  price: number;
  change: number;
  changePercent: number;
}

export interface CryptoQuote {
  pair: string;
  price: number;
  changePercent: number;
}

export interface ForexQuote {
  pair: string;
  base: string;
  quote: string;
  mid: number;
  bid: number | null;
  ask: number | null;
  previousClose: number | null;
}

export interface CommodityQuote {
  symbol: string;
  name: string;
  price: number;
  changePercent: number;
  currency: string | null;
  date: string | null;
}

export type UsMarketPhase = 'open' | 'pre' | 'after' | 'closed';

export interface SectorChange {
  sector: string;
  avgChange: number;
}

export type Horizon = '1W' | '1M' | '3M' | 'YTD' | '1Y';
export const MULTI_HORIZONS: readonly Horizon[] = ['1W', '1M', '3M', 'YTD', '1Y'];

export interface SectorReturns {
  sector: string;
  returns: Partial<Record<Horizon, number>>;
}

export interface MarketBreadth {
  advancers: number;
  decliners: number;
  unchanged: number;
  total: number;
  advanceDeclineRatio: number | null;
  marketAvgChange: number | null;
}

export interface TreasuryYield {
  maturity: string;
  rate: number;
  change: number;
}

export interface TreasuryYields {
  yields: TreasuryYield[];
  spread2Y10Y: number | null;
  isInverted: boolean;
}

export interface MarketOverview {
  indices: StockQuote[];
  globalIndices: StockQuote[];
  globalMarketIndices: GlobalIndex[];
  crypto: CryptoQuote[];
  forex: ForexQuote[];
  commodities: CommodityQuote[];
  tickerStocks: StockQuote[];
  timestamp: string | null;
  marketPhase: UsMarketPhase;
  sectorPerformance: SectorChange[];
  sectorMultiTimeframe: SectorReturns[];
  marketBreadth: MarketBreadth | null;
  treasuryYields: TreasuryYields | null;
}

/** Price = last trade, else the day's close, else 0; change against the previous close. */
export function readStockQuote(symbol: string, raw: Obj): StockQuote {
  const trade = asObject(raw.latestTrade);
  const bar = asObject(raw.dailyBar);
  const prevBar = asObject(raw.prevDailyBar);
  const price = num(trade?.p) ?? num(bar?.c) ?? 0;
  const previousClose = num(prevBar?.c) ?? price;
  const change = price - previousClose;
  return {
    symbol,
    price,
    previousClose,
    change,
    changePercent: previousClose === 0 ? 0 : (change / previousClose) * 100,
    open: num(bar?.o),
    high: num(bar?.h),
    low: num(bar?.l),
    volume: num(bar?.v),
    avgVolume: num(raw.avgVolume),
    week52High: num(raw.week52High),
    week52Low: num(raw.week52Low),
    currency: str(raw.currency),
  };
}

export function readStockMap(raw: unknown): StockQuote[] {
  return objectEntries(raw).map(([symbol, snapshot]) => readStockQuote(symbol, snapshot));
}

const OPEN_WORDS = new Set(['open']);
const PRE_WORDS = new Set(['pre', 'pre-market', 'premarket']);
const AFTER_WORDS = new Set(['after', 'after-hours', 'afterhours']);

export function readMarketPhase(raw: unknown): UsMarketPhase {
  const status = asObject(raw);
  if (!status) return 'closed';
  const word = (value: unknown) => (typeof value === 'string' ? value.toLowerCase() : '');
  const exchanges = asObject(status.exchanges);
  const words = [word(status.status), word(status.market)];
  if (status.isOpen === true || [...words, word(exchanges?.nyse), word(exchanges?.nasdaq)].some((w) => OPEN_WORDS.has(w))) return 'open';
  if (status.earlyHours === true || words.some((w) => PRE_WORDS.has(w))) return 'pre';
  if (status.afterHours === true || words.some((w) => AFTER_WORDS.has(w))) return 'after';
  return 'closed';
}

function readGlobalIndices(raw: unknown): GlobalIndex[] {
  return asArray(raw).flatMap((entry) => {
    const o = asObject(entry);
    const symbol = str(o?.symbol);
    const price = num(o?.price);
    if (!o || !symbol || price === null) return [];
    return [{ symbol, price, change: numOr(o.change, 0), changePercent: numOr(o.changePercent, 0) }];
  });
}

function readCrypto(raw: unknown): CryptoQuote[] {
  return objectEntries(raw).flatMap(([pair, o]) => {
    const price = num(o.price);
    return price === null ? [] : [{ pair, price, changePercent: numOr(o.todaysChangePerc, 0) }];
  });
}

function readForex(raw: unknown): ForexQuote[] {
  return objectEntries(raw).flatMap(([pair, o]) => {
    const mid = num(o.mid);
    if (mid === null) return [];
    return [{ pair, base: str(o.base_currency) ?? pair.slice(0, 3), quote: str(o.quote_currency) ?? pair.slice(3, 6), mid, bid: num(o.bid), ask: num(o.ask), previousClose: num(o.previousClose) }];
  });
}

function readCommodities(raw: unknown): CommodityQuote[] {
  return asArray(raw).flatMap((entry) => {
    const o = asObject(entry);
    const symbol = str(o?.symbol);
    const price = num(o?.price);
    if (!o || !symbol || price === null) return [];
    return [{ symbol, name: plainText(o.name, 60) ?? symbol, price, changePercent: numOr(o.changePercent, 0), currency: str(o.currency), date: str(o.date) }];
  });
}

function readSectorPerformance(raw: unknown): SectorChange[] {
  return asArray(raw).flatMap((entry) => {
    const o = asObject(entry);
    const sector = plainText(o?.sector, 60);
    const avgChange = num(o?.avgChange);
    return sector && avgChange !== null ? [{ sector, avgChange }] : [];
  });
}

function readSectorMulti(raw: unknown): SectorReturns[] {
  return asArray(raw).flatMap((entry) => {
    const o = asObject(entry);
    const sector = plainText(o?.sector, 60);
    if (!o || !sector) return [];
    const returnsRaw = asObject(o.returns);
    const returns: Partial<Record<Horizon, number>> = {};
    for (const horizon of MULTI_HORIZONS) {
      const value = num(returnsRaw?.[horizon]);
      if (value !== null) returns[horizon] = value;
    }
    return [{ sector, returns }];
  });
}

/** Breadth counts; null when there is no positive total. */
export function readBreadth(raw: unknown): MarketBreadth | null {
  const o = asObject(raw);
  const total = num(o?.total);
  if (!o || total === null || total <= 0) return null;
  return {
    advancers: Math.max(0, numOr(o.advancers, 0)),
    decliners: Math.max(0, numOr(o.decliners, 0)),
    unchanged: Math.max(0, numOr(o.unchanged, 0)),
    total,
    advanceDeclineRatio: num(o.advanceDeclineRatio),
    marketAvgChange: num(o.marketAvgChange),
  };
}

export function readTreasuryYields(raw: unknown): TreasuryYields | null {
  const o = asObject(raw);
  if (!o) return null;
  const yields = asArray(o.yields).flatMap((entry) => {
    const y = asObject(entry);
    const maturity = str(y?.maturity);
    const rate = num(y?.rate);
    return maturity && rate !== null ? [{ maturity, rate, change: numOr(y?.change, 0) }] : [];
  });
  return { yields, spread2Y10Y: num(o.spread2Y10Y), isInverted: o.isInverted === true };
}

export function readMarketOverview(raw: unknown): MarketOverview {
  const o = asObject(raw) ?? {};
  return {
    indices: readStockMap(o.indices),
    globalIndices: readStockMap(o.globalIndices),
    globalMarketIndices: readGlobalIndices(o.globalMarketIndices),
    crypto: readCrypto(o.crypto),
    forex: readForex(o.forex),
    commodities: readCommodities(o.commodities),
    tickerStocks: readStockMap(o.tickerStocks),
    timestamp: str(o.timestamp),
    marketPhase: readMarketPhase(o.marketStatus),
    sectorPerformance: readSectorPerformance(o.sectorPerformance),
    sectorMultiTimeframe: readSectorMulti(o.sectorMultiTimeframe),
    marketBreadth: readBreadth(o.marketBreadth),
    treasuryYields: readTreasuryYields(o.treasuryYields),
  };
}

export type PriceFields = Pick<MarketOverview, 'indices' | 'globalIndices' | 'crypto' | 'forex' | 'commodities' | 'tickerStocks' | 'timestamp'>;

/** The price refresh: only the fields the answer carries (an absent field keeps the old data). */
export function readPriceRefresh(raw: unknown): Partial<PriceFields> {
  const o = asObject(raw) ?? {};
  const out: Partial<PriceFields> = {};
  if (asObject(o.indices)) out.indices = readStockMap(o.indices);
  if (asObject(o.globalIndices)) out.globalIndices = readStockMap(o.globalIndices);
  if (asObject(o.crypto)) out.crypto = readCrypto(o.crypto);
  if (asObject(o.forex)) out.forex = readForex(o.forex);
  if (Array.isArray(o.commodities)) out.commodities = readCommodities(o.commodities);
  if (asObject(o.tickerStocks)) out.tickerStocks = readStockMap(o.tickerStocks);
  if (typeof o.timestamp === 'string') out.timestamp = o.timestamp;
  return out;
}
