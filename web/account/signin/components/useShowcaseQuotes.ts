/** The decorative column's quotes: the fixed set at once, the server's prices if it answers, gentle moves. */
import { useEffect, useState } from 'react';
import { apiClient } from '../../../foundation/api/apiClient';
import { nudgeQuotes, quoteFromReply, SHOWCASE_QUOTES, type ShowcaseQuote } from '../logic/showcaseQuotes';

const MOVE_EVERY_MS = 2500;

async function loadQuote(fallback: ShowcaseQuote): Promise<ShowcaseQuote> {
  try {
    const answer = await apiClient.anonymous(`/stocks/quote/${encodeURIComponent(fallback.symbol)}`, { method: 'GET' });
    if (!answer.ok) return fallback;
    return quoteFromReply(fallback.symbol, answer.body) ?? fallback;
  } catch {
    return fallback;
  }
}

export function useShowcaseQuotes(): ShowcaseQuote[] {
  const [quotes, setQuotes] = useState<ShowcaseQuote[]>(() => [...SHOWCASE_QUOTES]);
  useEffect(() => {
    let alive = true;
    void Promise.all(SHOWCASE_QUOTES.map(loadQuote)).then((loaded) => {
      if (alive) setQuotes(loaded);
    });
    const timer = setInterval(() => setQuotes((current) => nudgeQuotes(current, Math.random)), MOVE_EVERY_MS);
    return () => {
      alive = false;
      clearInterval(timer);
    };
  }, []);
  return quotes;
}
