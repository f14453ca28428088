/**
 * The asset panel's server paths by asset type: quote, bars, news, technicals, structure and the
 * type-specific sections. Symbols are normalised per type and always URL-encoded.
 */
import { normalizeSymbol, type AssetType } from '../../market';
import { asRecord } from './readValues';

const enc = encodeURIComponent;

/** The symbol as the server's routes for this type expect it. */
export function requestSymbol(type: AssetType, symbol: string): string {
  if (type === 'STOCK' || type === 'FOREX') return normalizeSymbol(symbol);
  if (type === 'COMMODITY' && /^[A-Za-z]{1,4}$/.test(symbol)) return `${symbol.toUpperCase()}=F`;
  return symbol.toUpperCase();
}

/** The key a forex map answer uses for a pair: separators removed, upper case. */
export function forexKey(pair: string): string {
  return pair.replace(/[/:_-]/g, '').toUpperCase();
}

/** The options routes take US listings without ".US". */
export function usTicker(symbol: string): string {
  return symbol.toUpperCase().endsWith('.US') ? symbol.slice(0, -3) : symbol;
}

export function quotePath(type: AssetType, symbol: string): string {
  const s = requestSymbol(type, symbol);
  switch (type) {
    case 'STOCK':
      return `/stocks/quote/${enc(s)}`;
    case 'CRYPTO':
      return `/crypto/prices?symbols=${enc(s)}`;
    case 'FOREX':
      return `/forex/quotes?pairs=${enc(s)}`;
    case 'COMMODITY':
      return `/commodities/quotes?symbols=${enc(s)}`;
  }
}

/** The raw quote from a quote reply: stocks answer one quote, the others a map by symbol. */
export function quoteFromReply(type: AssetType, symbol: string, reply: unknown): unknown {
  if (type === 'STOCK') return reply;
  const map = asRecord(reply);
  if (!map) return null;
  const s = requestSymbol(type, symbol);
  const key = type === 'FOREX' ? forexKey(s) : s;
  return map[key] ?? map[symbol] ?? null;
}

function isoDate(date: Date): string {
  return date.toISOString().slice(0, 10);
}

/** The 3-month daily bars the panel charts, ending today. */
export function barsPath(type: AssetType, symbol: string, today: Date): string {
  const s = requestSymbol(type, symbol);
  // Three calendar months back; the 31st of May goes back to the last day of February.
  const start = new Date(Date.UTC(today.getUTCFullYear(), today.getUTCMonth() - 3, 1));
  const lastDay = new Date(Date.UTC(start.getUTCFullYear(), start.getUTCMonth() + 1, 0)).getUTCDate();
  start.setUTCDate(Math.min(today.getUTCDate(), lastDay));
  const from = isoDate(start);
  const to = isoDate(today);
  switch (type) {
    case 'STOCK':
      return `/stocks/bars?symbol=${enc(s)}&timeframe=1Day&range=3M`;
    case 'CRYPTO':
      return `/crypto/bars?symbol=${enc(s)}&timeframe=1Day&start=${from}&end=${to}`;
    case 'FOREX':
      return `/forex/timeseries?pair=${enc(s)}&interval=daily&start_date=${from}&end_date=${to}`;
    case 'COMMODITY':
      return `/commodities/timeseries?symbol=${enc(s)}&interval=daily&start_date=${from}&end_date=${to}`;
  }
}

export function newsPath(symbol: string): string {
  return `/news?tickers=${enc(symbol)}&limit=10`;
}

const TYPE_ROOT: Readonly<Record<AssetType, string>> = { STOCK: 'stocks', CRYPTO: 'crypto', FOREX: 'forex', COMMODITY: 'commodities' };

export function technicalPath(type: AssetType, symbol: string): string {
  const key = type === 'FOREX' ? 'pair' : 'symbol';
  return `/${TYPE_ROOT[type]}/technical-summary?${key}=${enc(requestSymbol(type, symbol))}`;
}

export function structurePath(type: AssetType, symbol: string): string {
  return `/stocks/market-structure/${enc(requestSymbol(type, symbol))}?type=${type.toLowerCase()}`;
}

export const sectionPaths = {
  fundamentals: (s: string) => `/stocks/fundamentals/${enc(normalizeSymbol(s))}`,
  earnings: (s: string) => `/stocks/${enc(normalizeSymbol(s))}/earnings`,
  ratings: (s: string) => `/stocks/${enc(normalizeSymbol(s))}/ratings`,
  filings: (s: string) => `/stocks/${enc(normalizeSymbol(s))}/filings?limit=20`,
  politician: (s: string) => `/stocks/${enc(normalizeSymbol(s))}/politician-trades?limit=10`,
  marketStatus: () => '/stocks/market-status',
  forexStatus: () => '/forex/status',
  cryptoSentiment: () => '/dashboard/crypto-sentiment',
  orderBook: (s: string) => `/crypto/${enc(s.toUpperCase())}/orderbook?limit=20`,
  marketData: (s: string) => `/crypto/${enc(s.toUpperCase())}/market-data`,
  trades: (s: string) => `/crypto/${enc(s.toUpperCase())}/trades?limit=15`,
  commodityStats: (s: string) => `/commodities/statistics?symbol=${enc(requestSymbol('COMMODITY', s))}`,
  related: (s: string) => `/commodities/related?symbol=${enc(requestSymbol('COMMODITY', s))}`,
  seasonality: (s: string) => `/commodities/seasonality?symbol=${enc(requestSymbol('COMMODITY', s))}&years=5`,
  regions: () => '/market-calendar/regions',
} as const;
