/**
 * Quotes for the decorative market column. Every figure it shows is the server's: a symbol whose
 * quote did not arrive is left out, and nothing is shown before the first answer.
 */

export interface ShowcaseQuote {
  symbol: string;
  price: number;
  changePercent: number;
}

export const SHOWCASE_SYMBOLS: readonly string[] = ['AAPL', 'NVDA', 'MSFT', 'AMZN', 'TSLA', 'META', 'GOOGL', 'AMD'];

/** A quote out of a server reply, or null when the reply does not hold a usable price. */
export function quoteFromReply(symbol: string, body: unknown): ShowcaseQuote | null {
  if (!body || typeof body !== 'object') return null;
  const { price, changePercent } = body as { price?: unknown; changePercent?: unknown };
  if (typeof price !== 'number' || !Number.isFinite(price) || price <= 0) return null;
  if (typeof changePercent !== 'number' || !Number.isFinite(changePercent)) return null;
  return { symbol, price, changePercent };
}

/**
 * The quotes to show after a round of requests: the new ones where they arrived, the last shown
 * server quote where a request failed this time, in the order of `symbols`.
 */
export function mergeQuotes(
  symbols: readonly string[],
  previous: readonly ShowcaseQuote[],
  arrived: readonly (ShowcaseQuote | null)[],
): ShowcaseQuote[] {
  const shown: ShowcaseQuote[] = [];
  symbols.forEach((symbol, i) => {
    const quote = arrived[i] ?? previous.find((q) => q.symbol === symbol) ?? null;
    if (quote) shown.push(quote);
  });
  return shown;
}

export function formatPrice(price: number): string {
  return price.toFixed(2);
}

export function formatChange(changePercent: number): string {
  return `${changePercent >= 0 ? '+' : ''}${changePercent.toFixed(2)}%`;
}
