import { SYMBOL_NAME_MAP } from '../../market';

/**
 * Finds the market symbols a question mentions: upper-case tickers, well-known tickers written in
 * lower case, and company, index and commodity names. The result is a set of normalised symbols.
 */

export const STOP_WORDS: ReadonlySet<string> = new Set([
  'AI', 'IA', 'ETF', 'ETFS', 'IPO', 'OPV', 'CEO', 'CFO', 'EPS', 'BPA', 'PE', 'PER', 'PEG', 'ROE', 'ROIC', 'RSI',
  'MACD', 'SMA', 'EMA', 'BB', 'ATR', 'ADX', 'VWAP', 'OBV', 'YTD', 'YOY', 'QOQ', 'ATH', 'ATL', 'FED', 'FOMC', 'ECB',
  'BCE', 'GDP', 'PIB', 'CPI', 'IPC', 'SEC', 'CNMV', 'OPEP', 'OPEC', 'FMI', 'IMF', 'PMI', 'NFP', 'EEUU', 'UE', 'USD',
  'EUR', 'GBP', 'JPY', 'US', 'EU', 'UK', 'OK', 'NO', 'SI', 'YES', 'AND', 'OR', 'THE', 'FOR', 'VS', 'TA', 'FA', 'TP',
  'SL', 'DCA', 'DCF', 'HODL', 'LONG', 'SHORT', 'LLM', 'API', 'PDF', 'Q1', 'Q2', 'Q3', 'Q4', 'BUY', 'SELL', 'HOLD',
  'NOW', 'WHY', 'WHAT', 'HOW', 'WHEN', 'IS', 'IT', 'MY', 'ME', 'TO', 'IN', 'ON', 'AT', 'UP', 'DOWN', 'ALL', 'NEW',
  'TOP', 'BEST', 'HIGH', 'LOW', 'NEWS', 'HELP', 'PLEASE', 'ASAP', 'COMPRAR', 'VENDER', 'YA', 'HOY', 'QUE', 'POR',
  'PARA', 'CON', 'MAS', 'MUY',
]);

export const WELL_KNOWN_TICKERS: ReadonlySet<string> = new Set([
  'AAPL', 'MSFT', 'GOOGL', 'GOOG', 'AMZN', 'META', 'NVDA', 'TSLA', 'AMD', 'NFLX', 'JPM', 'BAC', 'WFC', 'GS', 'MS',
  'C', 'V', 'MA', 'PYPL', 'XOM', 'CVX', 'KO', 'PEP', 'PG', 'JNJ', 'UNH', 'WMT', 'HD', 'DIS', 'BA', 'CAT', 'GE', 'F',
  'GM', 'INTC', 'CSCO', 'ORCL', 'CRM', 'ADBE',
]);

/** Names that are also ordinary words: they count only written all upper case or capitalised. */
export const AMBIGUOUS_NAMES: ReadonlySet<string> = new Set([
  'META', 'GAS', 'OIL', 'VISA', 'DOW', 'CAC', 'GOLD', 'SILVER', 'BRENT', 'AMD',
]);

/** Upper case, and only the part before the first "-", "=" or ".". */
export function normalizeSymbol(symbol: string): string {
  const upper = symbol.trim().toUpperCase();
  const cut = upper.search(/[-=.]/);
  return cut === -1 ? upper : upper.slice(0, cut);
}

const UPPER_TOKEN = /(?<![A-Za-z0-9])[A-Z]{2,6}(?:[-=.][A-Za-z]{1,4})?(?![A-Za-z0-9])/g;
const LOWER_WORD = /(?<![A-Za-z0-9])[a-z]{2,5}(?![A-Za-z0-9])/g;
const LETTER_WORDS = /\p{L}+/gu;

/** A shouting text ("WHAT IS GOING ON") has no tickers to tell apart from words. */
function isShouted(text: string): boolean {
  const words = text.match(LETTER_WORDS) ?? [];
  return words.length >= 4 && text === text.toUpperCase() && text !== text.toLowerCase();
}

function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

interface NamePattern {
  name: string;
  symbol: string;
  pattern: RegExp;
  ambiguous: boolean;
}

// The name map is shared with the command palette.
const NAME_PATTERNS: readonly NamePattern[] = [...SYMBOL_NAME_MAP].map(([name, symbol]) => ({
  name,
  symbol,
  // A whole word: no letter directly before or after.
  pattern: new RegExp(`(?<!\\p{L})${escapeRegExp(name)}(?!\\p{L})`, 'giu'),
  ambiguous: AMBIGUOUS_NAMES.has(name),
}));

function isCapitalised(word: string): boolean {
  const first = word.charAt(0);
  const rest = word.slice(1);
  return first === first.toUpperCase() && rest === rest.toLowerCase();
}

export function extractSymbols(text: string): Set<string> {
  const found = new Set<string>();

  if (!isShouted(text)) {
    for (const match of text.matchAll(UPPER_TOKEN)) {
      const symbol = normalizeSymbol(match[0]);
      if (!STOP_WORDS.has(symbol)) found.add(symbol);
    }
  }

  for (const match of text.matchAll(LOWER_WORD)) {
    const upper = match[0].toUpperCase();
    if (WELL_KNOWN_TICKERS.has(upper) && !STOP_WORDS.has(upper) && !AMBIGUOUS_NAMES.has(upper)) found.add(upper);
  }

  for (const { symbol, pattern, ambiguous } of NAME_PATTERNS) {
    for (const match of text.matchAll(pattern)) {
      const written = match[0];
      if (ambiguous && written !== written.toUpperCase() && !isCapitalised(written)) continue;
      found.add(normalizeSymbol(symbol));
      break;
    }
  }

  return found;
}
