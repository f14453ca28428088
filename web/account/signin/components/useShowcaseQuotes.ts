/**
 * The decorative column's quotes: the server's public quotes, asked for at once and again every
 * little while. Until the first answer (or when the server never answers) there are none.
 */
import { useEffect, useState } from 'react';
import { apiClient } from '../../../foundation/api/apiClient';
import { mergeQuotes, quoteFromReply, SHOWCASE_SYMBOLS, type ShowcaseQuote } from '../logic/showcaseQuotes';

export const SHOWCASE_REFRESH_MS = 15_000;

async function loadQuote(symbol: string): Promise<ShowcaseQuote | null> {
  try {
    const answer = await apiClient.anonymous(`/stocks/quote/${encodeURIComponent(symbol)}`, { method: 'GET' });
    return answer.ok ? quoteFromReply(symbol, answer.body) : null;
  } catch {
    return null;
  }
}

export function useShowcaseQuotes(): ShowcaseQuote[] {
  const [quotes, setQuotes] = useState<ShowcaseQuote[]>([]);
  useEffect(() => {
    let alive = true;
    const load = () =>
      void Promise.all(SHOWCASE_SYMBOLS.map(loadQuote)).then((arrived) => {
        if (alive) setQuotes((previous) => mergeQuotes(SHOWCASE_SYMBOLS, previous, arrived));
      });
    load();
    const timer = setInterval(load, SHOWCASE_REFRESH_MS);
    return () => {
      alive = false;
      clearInterval(timer);
    };
  }, []);
  return quotes;
}
