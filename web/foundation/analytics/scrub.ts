/**
 * Client-side scrubbing of analytics properties. Nothing the user typed and no symbol may leave
 * the device through analytics, so sensitive property names are dropped outright and string
 * values that look like tickers or carry a symbol-bearing prefix are removed wherever they sit.
 */

const SENSITIVE_KEYS: ReadonlySet<string> = new Set([
  'symbol', 'symbols', 'ticker', 'pair', 'query', 'content', 'message', 'note', 'brokername',
  'nav', 'navusd', 'portfoliovalue', 'pnl', 'costbasis', 'cashbalance', 'price', 'amount',
  'allocations', 'positions', 'holdings', 'label', 'text', 'to', 'recipient', 'email', 'subject',
]);

// Category and role words are upper-case like tickers but say nothing about the user.
const CATEGORY_WORDS: ReadonlySet<string> = new Set([
  'STOCK', 'CRYPTO', 'FOREX', 'COMMODITY', 'ETF', 'BOND', 'INDEX', 'OPTION', 'FUTURE', 'FUND',
  'REIT', 'CASH', 'OTHER', 'GUEST', 'ADMIN',
]);

const TICKER_LIKE = /^[A-Z]{1,6}(?:USD|=F|\.[A-Z]{1,3})?$/;
const SYMBOL_PREFIX = /^(?:asset|slash|ws|sym):/i;

export function isSensitiveKey(key: string): boolean {
  return SENSITIVE_KEYS.has(key.toLowerCase());
}

export function isSensitiveString(value: string): boolean {
  if (SYMBOL_PREFIX.test(value)) return true;
  return TICKER_LIKE.test(value) && !CATEGORY_WORDS.has(value);
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  if (value === null || typeof value !== 'object') return false;
  const proto: unknown = Object.getPrototypeOf(value);
  return proto === Object.prototype || proto === null;
}

function scrubValue(value: unknown): { keep: boolean; value: unknown } {
  if (typeof value === 'string') return { keep: !isSensitiveString(value), value };
  if (Array.isArray(value)) {
    const items: unknown[] = [];
    for (const item of value) {
      const scrubbed = scrubValue(item);
      if (scrubbed.keep) items.push(scrubbed.value);
    }
    return { keep: true, value: items };
  }
  if (isPlainObject(value)) return { keep: true, value: scrubPiiClient(value) };
  return { keep: true, value };
}

/**
 * Returns a copy without sensitive names or values. Nested objects and arrays are scrubbed too:
 * a symbol tucked inside a context object is still a symbol.
 */
export function scrubPiiClient(properties: Record<string, unknown>): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const [key, raw] of Object.entries(properties)) {
    if (isSensitiveKey(key)) continue;
    const scrubbed = scrubValue(raw);
    if (scrubbed.keep) out[key] = scrubbed.value;
  }
  return out;
}
