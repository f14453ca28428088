/**
 * Readers of the section replies the panel loads besides quote and bars: news, crypto book,
 * trades and market data, the crypto market context, forex quote and status, commodity
 * statistics, related commodities and seasonality. Wrong types read as absent.
 */
import { asArray, asRecord, bool, listIn, num, positive, text } from './readValues';
import { epochMs } from './quote';

export interface NewsItem { id: string; headline: string; url?: string; source?: string; createdAt: number; sentiment?: 'positive' | 'negative' | 'neutral' }

export function readNews(reply: unknown): NewsItem[] {
  return listIn(reply, 'news')
    .slice(0, 10)
    .flatMap((item, index) => {
      const r = asRecord(item);
      const headline = text(r?.headline ?? r?.title, 400);
      if (!r || !headline) return [];
      const sentiment = asRecord(asArray(r.insights)[0])?.sentiment;
      const news: NewsItem = { id: text(r.id, 80) ?? String(index), headline, createdAt: epochMs(r.created_at ?? r.published_at) };
      const url = text(r.url, 2000);
      if (url) news.url = url;
      const source = text(asRecord(r.source)?.name ?? r.source, 120);
      if (source) news.source = source;
      if (sentiment === 'positive' || sentiment === 'negative' || sentiment === 'neutral') news.sentiment = sentiment;
      return [news];
    });
}

export interface BookLevel { price: number; quantity: number }
export interface OrderBook { bids: BookLevel[]; asks: BookLevel[]; spread?: number; spreadPercent?: number }

function levels(value: unknown): BookLevel[] {
  return asArray(value).flatMap((item) => {
    const r = asRecord(item);
    const price = num(r?.price ?? (Array.isArray(item) ? item[0] : undefined));
    const quantity = num(r?.quantity ?? (Array.isArray(item) ? item[1] : undefined));
    return price !== undefined && quantity !== undefined && quantity >= 0 ? [{ price, quantity }] : [];
  });
}

export function readOrderBook(reply: unknown): OrderBook | null {
  const r = asRecord(reply);
  if (!r) return null;
  const book: OrderBook = { bids: levels(r.bids), asks: levels(r.asks) };
  const spread = num(r.spread);
  const spreadPercent = num(r.spreadPercent);
  if (spread !== undefined) book.spread = spread;
  if (spreadPercent !== undefined) book.spreadPercent = spreadPercent;
  return book.bids.length > 0 || book.asks.length > 0 ? book : null;
}

/** Depth bars: each level's cumulative quantity over the larger side's total (at least 1). */
export function depthShares(book: OrderBook, levelsShown = 12): { bids: number[]; asks: number[] } {
  const cumulative = (side: BookLevel[]) => {
    let sum = 0;
    return side.slice(0, levelsShown).map((l) => (sum += l.quantity));
  };
  const bids = cumulative(book.bids);
  const asks = cumulative(book.asks);
  const total = Math.max(1, bids.at(-1) ?? 0, asks.at(-1) ?? 0);
  return { bids: bids.map((v) => v / total), asks: asks.map((v) => v / total) };
}

export interface Trade { id: string; price: number; qty: number; time: number; buy: boolean }

export function readTrades(reply: unknown): Trade[] {
  return listIn(reply, 'trades', 'data')
    .slice(0, 15)
    .flatMap((item, index) => {
      const r = asRecord(item);
      const price = num(r?.price);
      const qty = num(r?.qty ?? r?.quantity);
      if (!r || price === undefined || qty === undefined) return [];
      return [{ id: text(String(r.id ?? ''), 60) ?? String(index), price, qty, time: epochMs(r.time), buy: r.isBuyerMaker !== true }];
    });
}

export const COIN_FIELDS = [
  'marketCapRank', 'marketCap', 'fullyDilutedValuation', 'totalVolume24h', 'circulatingSupply', 'totalSupply', 'maxSupply',
  'priceChange24h', 'priceChangePercent7d', 'priceChangePercent30d', 'ath', 'atl',
] as const;
export type CoinMarketData = Partial<Record<(typeof COIN_FIELDS)[number], number>>;

export function readNumbers<K extends string>(reply: unknown, fields: readonly K[]): Partial<Record<K, number>> | null {
  const r = asRecord(reply);
  if (!r) return null;
  const out: Partial<Record<K, number>> = {};
  for (const field of fields) {
    const value = num(r[field]);
    if (value !== undefined) out[field] = value;
  }
  return Object.keys(out).length > 0 ? out : null;
}

export const SENTIMENT_FIELDS = ['totalMarketCap', 'marketCapChange24h', 'totalVolume24h', 'btcDominance', 'ethDominance', 'activeCryptocurrencies', 'fearGreedIndex'] as const;
export type CryptoSentiment = Partial<Record<(typeof SENTIMENT_FIELDS)[number], number>> & { fearGreedLabel?: string };

export function readCryptoSentiment(reply: unknown): CryptoSentiment | null {
  const numbers = readNumbers(reply, SENTIMENT_FIELDS);
  if (!numbers) return null;
  const label = text(asRecord(reply)?.fearGreedLabel, 40);
  return label ? { ...numbers, fearGreedLabel: label } : numbers;
}

export interface ForexQuote { base?: string; quote?: string; baseName?: string; quoteName?: string; bid?: number; ask?: number; spreadPips?: number }

/** The pair's entry of a forex quotes map (or its first entry). */
export function readForexQuote(reply: unknown, key: string): ForexQuote | null {
  const map = asRecord(reply);
  if (!map) return null;
  const entry = asRecord(map[key]) ?? asRecord(Object.values(map)[0]);
  if (!entry) return null;
  const out: ForexQuote = {};
  const code = (v: unknown) => (typeof v === 'string' && /^[A-Z]{3}$/.test(v) ? v : undefined);
  const assign = <K extends keyof ForexQuote>(k: K, v: ForexQuote[K] | undefined) => {
    if (v !== undefined) out[k] = v;
  };
  assign('base', code(entry.base_currency));
  assign('quote', code(entry.quote_currency));
  assign('baseName', text(entry.base_currency_name, 60));
  assign('quoteName', text(entry.quote_currency_name, 60));
  assign('bid', positive(entry.bid));
  assign('ask', positive(entry.ask));
  assign('spreadPips', num(entry.spreadPips));
  return out;
}

/** A market status text: `market`, else `status`. */
export function readStatusText(reply: unknown): string | null {
  const r = asRecord(reply);
  return text(r?.market, 40) ?? text(r?.status, 40) ?? null;
}

export const COMMODITY_STAT_FIELDS = [
  'week52High', 'week52Low', 'return1M', 'return3M', 'return6M', 'ytdReturn', 'return1Y', 'return3Y', 'return5Y',
  'volatility30d', 'volatility90d', 'volatility1Y', 'avgVolume20d', 'maxDrawdown1Y', 'currentDrawdown',
] as const;
export type CommodityStats = Partial<Record<(typeof COMMODITY_STAT_FIELDS)[number], number>> & { category?: string; week52HighDate?: string; week52LowDate?: string };

export function readCommodityStats(reply: unknown): CommodityStats | null {
  const numbers = readNumbers(reply, COMMODITY_STAT_FIELDS);
  if (!numbers) return null;
  const r = asRecord(reply) ?? {};
  const out: CommodityStats = { ...numbers };
  const category = text(r.category, 60);
  if (category) out.category = category;
  const high = text(r.week52HighDate, 40);
  const low = text(r.week52LowDate, 40);
  if (high) out.week52HighDate = high;
  if (low) out.week52LowDate = low;
  return out;
}

export interface RelatedCommodity { symbol: string; name: string; price?: number; change?: number; changePercent?: number }

export function readRelated(reply: unknown): { category?: string; related: RelatedCommodity[] } | null {
  const r = asRecord(reply);
  if (!r) return null;
  const related = asArray(r.related).flatMap((item) => {
    const row = asRecord(item);
    const symbol = text(row?.symbol, 24);
    if (!row || !symbol) return [];
    const out: RelatedCommodity = { symbol, name: text(row.name, 80) ?? symbol };
    const price = num(row.price);
    const change = num(row.change);
    const pct = num(row.changePercent);
    if (price !== undefined) out.price = price;
    if (change !== undefined) out.change = change;
    if (pct !== undefined) out.changePercent = pct;
    return [out];
  });
  if (related.length === 0) return null;
  const category = text(r.category, 60);
  return category ? { category, related } : { related };
}

export interface SeasonalMonth { month: number; avgReturn: number; medianReturn?: number; positive: number; negative: number }

export function readSeasonality(reply: unknown): { years?: number; months: SeasonalMonth[] } | null {
  const r = asRecord(reply);
  if (!r) return null;
  const months = asArray(r.monthlyReturns).flatMap((item) => {
    const m = asRecord(item);
    const month = num(m?.month);
    const avg = num(m?.avgReturn);
    if (!m || month === undefined || avg === undefined || !Number.isInteger(month) || month < 1 || month > 12) return [];
    const row: SeasonalMonth = { month, avgReturn: avg, positive: num(m.positiveCount) ?? 0, negative: num(m.negativeCount) ?? 0 };
    const median = num(m.medianReturn);
    if (median !== undefined) row.medianReturn = median;
    return [row];
  });
  if (months.length === 0) return null;
  const years = positive(r.years);
  return years ? { years, months } : { months };
}

/** Bar half-widths of the seasonality chart: |average| over the largest |average| (at least 0.01). */
export function seasonalityScale(months: readonly SeasonalMonth[]): number {
  return Math.max(0.01, ...months.map((m) => Math.abs(m.avgReturn)));
}

export function winRate(month: SeasonalMonth): number | null {
  const total = month.positive + month.negative;
  return total > 0 ? Math.round((month.positive / total) * 100) : null;
}

export { bool };
