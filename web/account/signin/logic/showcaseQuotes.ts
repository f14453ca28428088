/** Quotes for the decorative market column: a fixed set, server quotes when they arrive, small moves. */

export interface ShowcaseQuote {
  symbol: string;
  price: number;
  changePercent: number;
}

export const SHOWCASE_QUOTES: readonly ShowcaseQuote[] = [
  { symbol: 'AAPL', price: 227.48, changePercent: 0.84 },
  { symbol: 'NVDA', price: 131.26, changePercent: 2.31 },
  { symbol: 'MSFT', price: 418.9, changePercent: 0.42 },
  { symbol: 'AMZN', price: 186.13, changePercent: -0.57 },
  { symbol: 'TSLA', price: 248.5, changePercent: -1.62 },
  { symbol: 'META', price: 563.33, changePercent: 1.08 },
  { symbol: 'GOOGL', price: 164.74, changePercent: 0.29 },
  { symbol: 'AMD', price: 156.4, changePercent: 3.12 },
];

/** A quote out of a server reply, or null when the reply does not hold one. */
export function quoteFromReply(symbol: string, body: unknown): ShowcaseQuote | null {
  if (!body || typeof body !== 'object') return null;
  const { price, changePercent } = body as { price?: unknown; changePercent?: unknown };
  if (typeof price !== 'number' || !Number.isFinite(price) || price <= 0) return null;
  return { symbol, price, changePercent: typeof changePercent === 'number' && Number.isFinite(changePercent) ? changePercent : 0 };
}

/** Moves each price by at most ±0.15 % (random in [0, 1) from `random`), keeping the day's change in step. */
export function nudgeQuotes(quotes: readonly ShowcaseQuote[], random: () => number): ShowcaseQuote[] {
  return quotes.map((quote) => {
    const step = (random() - 0.5) * 0.003;
    const price = quote.price * (1 + step);
    const previous = quote.price / (1 + quote.changePercent / 100);
    return { ...quote, price, changePercent: (price / previous - 1) * 100 };
  });
}

export function formatPrice(price: number): string {
  return price.toFixed(2);
}

export function formatChange(changePercent: number): string {
  return `${changePercent >= 0 ? '+' : ''}${changePercent.toFixed(2)}%`;
}
