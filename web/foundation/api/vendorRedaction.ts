/**
 * The one table that keeps data-vendor and model-vendor names out of anything shown to the user.
 * Matching ignores case and needs whole words (no letter or digit directly before or after);
 * "identifier" entries only match when joined to an identifier by an underscore (tool names such
 * as get_coinbase_price), so ordinary words like "massive" or "edgar" stay untouched.
 */

interface VendorRule {
  /** Regular-expression source of the name; the word boundaries are added here. */
  name: string;
  phrase: string;
  /** Only inside identifiers (joined by "_"). */
  identifier?: boolean;
  /** Match the exact case (the upper-case "FRED" series name). */
  caseSensitive?: boolean;
}

const MODEL_SUFFIX = String.raw`(?:-?\d+(?:\.\d+)?[a-z]*(?:-[a-z]+)*)?`;

const RULES: readonly VendorRule[] = [
  { name: String.raw`unusual[ _-]?whales`, phrase: 'options-flow data' },
  { name: 'periscope', phrase: 'options-flow data' },
  { name: String.raw`repeated[ _]?hits(?:ascending|descending)?(?:fill)?`, phrase: 'repeated same-strike flow' },
  { name: String.raw`sweep[ _]?hit`, phrase: 'sweep flow' },
  { name: String.raw`quiver\s+quant`, phrase: 'congressional & insider data' },
  { name: 'quiver', phrase: 'congressional & insider data' },
  { name: 'openinsider', phrase: 'insider-filing data' },
  { name: String.raw`capitol\s+trades`, phrase: 'congressional-disclosure data' },
  { name: String.raw`defi\s+llama`, phrase: 'on-chain data' },
  { name: String.raw`etherscan(?:\.io)?`, phrase: 'on-chain data' },
  { name: 'moralis', phrase: 'on-chain data' },
  { name: String.raw`financial\s+modeling\s+prep`, phrase: 'fundamentals data' },
  { name: 'fmp', phrase: 'fundamentals data' },
  { name: 'finra', phrase: 'short-interest data' },
  { name: 'eodhd', phrase: 'market data' },
  { name: String.raw`polygon(?:\.io)?`, phrase: 'market data' },
  { name: String.raw`massive\.com`, phrase: 'market data' },
  { name: 'alpaca', phrase: 'market data' },
  { name: String.raw`yahoo(?:\s?finance)?`, phrase: 'market data' },
  { name: String.raw`alpha\s+vantage`, phrase: 'market data' },
  { name: 'finnhub', phrase: 'market data' },
  { name: 'histdata', phrase: 'market data' },
  { name: 'coingecko', phrase: 'market data' },
  { name: 'coinpaprika', phrase: 'market data' },
  { name: 'massive', phrase: 'market data', identifier: true },
  { name: 'coinbase', phrase: 'market data', identifier: true },
  { name: 'binance', phrase: 'market data', identifier: true },
  { name: 'nasdaq', phrase: 'market data', identifier: true },
  { name: 'tradingview', phrase: 'market data', identifier: true },
  { name: 'aws', phrase: 'market data', identifier: true },
  { name: 'oecd', phrase: 'macro data' },
  { name: 'FRED', phrase: 'macro data', caseSensitive: true },
  { name: 'fred', phrase: 'macro data', identifier: true },
  { name: String.raw`world[ _]bank`, phrase: 'macro data', identifier: true },
  { name: 'ecb', phrase: 'macro data', identifier: true },
  { name: 'eia', phrase: 'energy data', identifier: true },
  { name: 'edgar', phrase: 'SEC filings', identifier: true },
  { name: 'openai', phrase: 'the AI model' },
  { name: `gpt${MODEL_SUFFIX}`, phrase: 'the AI model' },
  { name: `grok${MODEL_SUFFIX}`, phrase: 'the AI model' },
  { name: 'xai', phrase: 'the AI model' },
  { name: 'mistral', phrase: 'the AI model' },
  { name: 'ollama', phrase: 'the AI model' },
  { name: 'snaptrade', phrase: 'the brokerage connection' },
];

const WORD_CHAR = '[A-Za-z0-9]';

function patternFor(rule: VendorRule, global: boolean): RegExp {
  const flags = `${global ? 'g' : ''}${rule.caseSensitive ? '' : 'i'}`;
  if (rule.identifier) {
    const source =
      `(?:(?<=${WORD_CHAR}_)(?:${rule.name})(?!${WORD_CHAR})` +
      `|(?<!${WORD_CHAR})(?:${rule.name})(?=_${WORD_CHAR}))`;
    return new RegExp(source, flags);
  }
  return new RegExp(`(?<!${WORD_CHAR})(?:${rule.name})(?!${WORD_CHAR})`, flags);
}

const REPLACERS = RULES.map((rule) => ({ pattern: patternFor(rule, true), phrase: rule.phrase }));

// Mentions and vendor errors look for plain names only: identifier entries such as "nasdaq" are
// ordinary words in prose ("Nasdaq 100") and must not count as a vendor.
const PLAIN_RULES = RULES.filter((rule) => !rule.identifier);
const MENTION_PATTERNS = PLAIN_RULES.map((rule) => patternFor(rule, false));
const VENDOR_ERROR_PATTERNS = PLAIN_RULES.map(
  (rule) =>
    new RegExp(
      `^\\s*(?:${rule.name})(?!${WORD_CHAR})[:,]?(?:\\s+\\S+){0,2}?\\s+(?:error\\b|[1-5]\\d\\d(?!\\d))`,
      rule.caseSensitive ? '' : 'i',
    ),
);

/** Replaces every vendor name in the text by its neutral phrase, in table order. */
export function redactVendorNames(text: string): string {
  let out = text;
  for (const { pattern, phrase } of REPLACERS) {
    pattern.lastIndex = 0;
    out = out.replace(pattern, phrase);
  }
  return out;
}

/** True when the text names a vendor as a whole word. */
export function mentionsVendor(text: string): boolean {
  return MENTION_PATTERNS.some((pattern) => pattern.test(text));
}

/**
 * A text that starts with a vendor name and reports an error or HTTP status ("Polygon API error",
 * "FMP 429 rate limited") is replaced whole by the fallback.
 */
export function replaceVendorError(text: string, fallback = 'Data request failed'): string {
  return VENDOR_ERROR_PATTERNS.some((pattern) => pattern.test(text)) ? fallback : text;
}

const SOURCE_KEYS: ReadonlySet<string> = new Set([
  'source',
  '_source',
  'provider',
  'vendor',
  'datasource',
  'data_source',
  'datasources',
]);

function valueMentionsVendor(value: unknown): boolean {
  if (typeof value === 'string') return mentionsVendor(value);
  if (value === null || value === undefined) return false;
  try {
    return mentionsVendor(JSON.stringify(value) ?? '');
  } catch {
    return false;
  }
}

/** Drops, at any depth, source-like keys whose value names a vendor. Returns a new value. */
export function scrubSources<T>(value: T): T {
  if (Array.isArray(value)) return value.map((item: unknown) => scrubSources(item)) as T;
  if (value === null || typeof value !== 'object') return value;
  const out: Record<string, unknown> = {};
  for (const [key, inner] of Object.entries(value as Record<string, unknown>)) {
    if (SOURCE_KEYS.has(key.toLowerCase()) && valueMentionsVendor(inner)) continue;
    out[key] = scrubSources(inner);
  }
  return out as T;
}

/** A news title fit for display: "Market News" when empty or naming a vendor. */
export function newsTitleOrFallback(title: string | null | undefined): string {
  const text = (title ?? '').trim();
  if (text === '' || mentionsVendor(text)) return 'Market News';
  return text;
}
