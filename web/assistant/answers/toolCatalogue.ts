/**
 * Public faces of the server's tools: the source label and colour tone of each tool, the public
 * alias shown instead of an internal name, and the progress phrase shown while it runs.
 */
import { redactVendorNames } from '../../foundation/api/vendorRedaction';

export type Tone = 'blue' | 'green' | 'purple' | 'gold' | 'cyan' | 'red' | 'neutral';

export interface SourceLabel {
  label: string;
  tone: Tone;
}

const EXACT: ReadonlyArray<[readonly string[], string, Tone]> = [
  [['get_realtime_price', 'get_realtime_quote'], 'Real-time market data', 'blue'],
  [['get_historical_bars', 'get_chart_data'], 'Historical market data', 'blue'],
  [['get_technical_summary'], 'Technicals engine', 'gold'],
  [['get_market_structure'], 'Market-structure engine', 'gold'],
  [['get_market_summary', 'get_market_overview'], 'Market overview', 'gold'],
  [['get_stock_movers'], 'Stock-movers data', 'gold'],
  [['get_market_breadth'], 'Market-breadth data', 'gold'],
  [['get_sector_performance'], 'Sector-performance data', 'gold'],
  [['get_market_state'], 'Market state', 'blue'],
  [['get_news_for_ticker', 'get_news'], 'News data', 'cyan'],
  [['get_symbol_sentiment', 'get_news_sentiment'], 'Sentiment engine', 'gold'],
  [['get_stock_fundamentals'], 'Fundamentals data', 'blue'],
  [['get_company_overview', 'get_company_profile'], 'Company data', 'blue'],
  [['get_economic_calendar'], 'Economic-calendar data', 'green'],
  [['get_earnings_calendar'], 'Earnings-calendar data', 'blue'],
  [['get_earnings_history'], 'Earnings data', 'blue'],
  [['search_sec_filings', 'get_filing_summary', 'search_filing_content'], 'SEC filings', 'purple'],
  [['get_insider_trades'], 'Insider-filing data', 'purple'],
  [['get_politician_trades'], 'Congressional & insider data', 'purple'],
  [['get_options_flow', 'get_unusual_options'], 'Options-flow data', 'red'],
  [['get_options_chain'], 'Options data', 'blue'],
  [['get_dark_pool'], 'Dark-pool data', 'gold'],
  [['get_yield_curve', 'get_policy_rate', 'get_country_macro_series'], 'Macro data', 'green'],
  [['get_fed_calendar'], 'Fed-calendar data', 'green'],
  [['get_crypto_quote'], 'Crypto market data', 'cyan'],
  [['get_forex_quote'], 'FX market data', 'cyan'],
  [['get_commodity_quote'], 'Commodity market data', 'cyan'],
  [['get_compare_stocks'], 'Compare engine', 'gold'],
  [['get_portfolio_analysis'], 'Portfolio engine', 'gold'],
  [['web_search'], 'Web search', 'cyan'],
  [['social_search'], 'Social search', 'cyan'],
  [['get_energy_daily_spot'], 'Energy data', 'green'],
  [['get_market_data'], 'Market data', 'cyan'],
];

const EXACT_MAP: ReadonlyMap<string, SourceLabel> = new Map(
  EXACT.flatMap(([names, label, tone]) => names.map((name) => [name, { label, tone }] as const)),
);

const PREFIXES: ReadonlyArray<[string, SourceLabel]> = [
  ['get_etherscan_', { label: 'On-chain data', tone: 'gold' }],
  ['get_moralis_', { label: 'On-chain data', tone: 'cyan' }],
  ['get_defillama_', { label: 'On-chain data', tone: 'green' }],
  ['get_finra_', { label: 'Short-interest data', tone: 'gold' }],
  ['get_eia_', { label: 'Energy data', tone: 'green' }],
  ['get_oecd_', { label: 'Macro data', tone: 'green' }],
];

const INTERNAL: SourceLabel = { label: 'Internal', tone: 'neutral' };

export function sourceLabel(tool: string): SourceLabel {
  const exact = EXACT_MAP.get(tool);
  if (exact) return exact;
  for (const [prefix, label] of PREFIXES) if (tool.startsWith(prefix)) return label;
  return INTERNAL;
}

const ALIASES: ReadonlyMap<string, string> = new Map([
  ['xai_web_search', 'web_search'],
  ['xai_x_search', 'social_search'],
  ['get_ecb_rate', 'get_policy_rate'],
  ['get_oecd_country_series', 'get_country_macro_series'],
  ['get_eia_daily_spot', 'get_energy_daily_spot'],
]);

/** The name shown for a tool: its alias, or a neutral name when it names a data provider. */
export function publicToolName(tool: string): string {
  const alias = ALIASES.get(tool);
  if (alias) return alias;
  if (redactVendorNames(tool) !== tool) return 'get_market_data';
  return tool;
}

export const PROGRESS_PHRASES: Readonly<Record<string, string>> = {
  get_realtime_price: 'Pulling live price',
  get_realtime_quote: 'Reading live quote',
  get_historical_bars: 'Loading price history',
  get_technical_summary: 'Reading technical indicators',
  get_market_structure: 'Mapping market structure',
  get_news_for_ticker: 'Scanning headlines',
  get_news: 'Scanning market news',
  get_symbol_sentiment: 'Gauging sentiment',
  get_news_sentiment: 'Gauging sentiment',
  get_stock_fundamentals: 'Reviewing fundamentals',
  get_company_overview: 'Reading the company file',
  get_company_profile: 'Reading the company profile',
  get_economic_calendar: 'Checking the macro calendar',
  get_earnings_calendar: 'Checking earnings dates',
  get_earnings_history: 'Reading earnings history',
  get_market_summary: 'Reading the broader market',
  get_market_overview: 'Reading the broader market',
  get_market_state: 'Checking market state',
  search_sec_filings: 'Searching SEC filings',
  get_filing_summary: 'Reading SEC filing',
  search_filing_content: 'Searching filing content',
  get_insider_trades: 'Checking insider activity',
  get_politician_trades: 'Checking congressional trades',
  get_options_flow: 'Scanning options flow',
  get_unusual_options: 'Scanning unusual options',
  get_dark_pool: 'Checking dark pool activity',
  get_crypto_quote: 'Pulling crypto price',
  get_forex_quote: 'Pulling forex rate',
  get_commodity_quote: 'Pulling commodity price',
  get_compare_stocks: 'Comparing tickers',
  get_portfolio_analysis: 'Analyzing your portfolio',
  get_chart_data: 'Loading chart data',
  get_yield_curve: 'Reading the yield curve',
  get_fed_calendar: 'Checking the Fed calendar',
  get_options_chain: 'Reading the options chain',
};

export const ROTATING_PHRASES = {
  connecting: [
    'Analyzing your query',
    'Selecting data sources',
    'Reading the markets',
    'Planning analysis',
    'Connecting to feeds',
    'Preparing tools',
    'Evaluating approach',
    'Gathering context',
  ],
  tools: ['Running analysis', 'Crunching numbers', 'Cross-referencing data', 'Processing signals', 'Evaluating patterns'],
  processing: ['Synthesizing results', 'Building analysis', 'Connecting the dots', 'Formatting response', 'Reviewing findings', 'Compiling insights'],
  generating: ['Writing response', 'Composing analysis', 'Connecting findings', 'Drafting insights', 'Pulling it together', 'Structuring the answer'],
} as const;
