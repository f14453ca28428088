/** The market configuration: defaults, and a defensive reading of the server's answer. */

export const REGIONS = ['US', 'EU', 'ASIA', 'LATAM'] as const;
export type Region = (typeof REGIONS)[number];
export const REGIONAL_LIST_REGIONS = ['EU', 'ASIA', 'LATAM'] as const;
export type RegionalListRegion = (typeof REGIONAL_LIST_REGIONS)[number];

export interface RegionalStock {
  symbol: string;
  name: string;
  shortName: string | null;
}

export type MarketEntry = string | Readonly<Record<string, unknown>>;

export interface MarketConfig {
  markets: readonly MarketEntry[];
  defaultTickers: Readonly<Record<Region, readonly string[]>>;
  regionalStocks: Readonly<Record<RegionalListRegion, readonly RegionalStock[]>>;
  exchanges: readonly unknown[];
  currencies: readonly unknown[];
  realTimeSources: readonly unknown[];
}

export const DEFAULT_TICKERS: Readonly<Record<Region, readonly string[]>> = {
  US: ['AAPL', 'MSFT', 'NVDA', 'TSLA', 'AMZN', 'GOOGL', 'META', 'NFLX'],
  EU: ['SAP.XETRA', 'ASML.AS', 'MC.PA', 'SHEL.LSE', 'IBE.MC', 'NESN.SW'],
  ASIA: ['0700.HK', '9988.HK', '005930.KO', 'BHP.AU'],
  LATAM: ['PETR4.SA', 'VALE', 'WALMEX.MX'],
};

export const DEFAULT_MARKET_CONFIG: MarketConfig = {
  markets: ['US'],
  defaultTickers: DEFAULT_TICKERS,
  regionalStocks: { EU: [], ASIA: [], LATAM: [] },
  exchanges: [],
  currencies: [],
  realTimeSources: [],
};

function record(value: unknown): Record<string, unknown> | null {
  return value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
}

function stringList(value: unknown): string[] | null {
  if (!Array.isArray(value)) return null;
  const list = value.filter((item): item is string => typeof item === 'string' && item.trim() !== '');
  return list.length > 0 ? list : null;
}

function regionalStockList(value: unknown): RegionalStock[] {
  if (!Array.isArray(value)) return [];
  const stocks: RegionalStock[] = [];
  for (const item of value) {
    const raw = record(item);
    if (!raw || typeof raw.symbol !== 'string' || raw.symbol === '') continue;
    stocks.push({
      symbol: raw.symbol,
      name: typeof raw.name === 'string' ? raw.name : raw.symbol,
      shortName: typeof raw.shortName === 'string' && raw.shortName !== '' ? raw.shortName : null,
    });
  }
  return stocks;
}

function list(value: unknown): unknown[] {
  return Array.isArray(value) ? value : [];
}

export function parseMarketConfig(json: unknown): MarketConfig {
  const raw = record(json) ?? {};
  const tickers = record(raw.defaultTickers) ?? {};
  const regional = record(raw.regionalStocks) ?? {};
  const markets = Array.isArray(raw.markets) && raw.markets.length > 0 ? (raw.markets as MarketEntry[]) : DEFAULT_MARKET_CONFIG.markets;
  return {
    markets,
    defaultTickers: {
      US: stringList(tickers.US) ?? DEFAULT_TICKERS.US,
      EU: stringList(tickers.EU) ?? DEFAULT_TICKERS.EU,
      ASIA: stringList(tickers.ASIA) ?? DEFAULT_TICKERS.ASIA,
      LATAM: stringList(tickers.LATAM) ?? DEFAULT_TICKERS.LATAM,
    },
    regionalStocks: {
      EU: regionalStockList(regional.EU),
      ASIA: regionalStockList(regional.ASIA),
      LATAM: regionalStockList(regional.LATAM),
    },
    exchanges: list(raw.exchanges),
    currencies: list(raw.currencies),
    realTimeSources: list(raw.realTimeSources),
  };
}

export function tickersForRegion(config: MarketConfig, region: string): readonly string[] {
  const tickers = (config.defaultTickers as Record<string, readonly string[] | undefined>)[region];
  return tickers && tickers.length > 0 ? tickers : DEFAULT_TICKERS.US;
}

/** A regional symbol's title: its short name, else its name; null for symbols in no regional list. */
export function regionalNameIn(config: MarketConfig, symbol: string): string | null {
  for (const region of REGIONAL_LIST_REGIONS) {
    const stock = config.regionalStocks[region].find((s) => s.symbol === symbol);
    if (stock) return stock.shortName ?? stock.name;
  }
  return null;
}
