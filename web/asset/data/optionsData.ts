/**
 * Requests of the derivatives and ownership sections of a US stock. The options routes take the
 * ticker without ".US"; the flow bundle is kept per symbol and limit for 60 seconds, and
 * concurrent loads of one key share one request.
 */
import { usTicker } from '../logic/requests';

const enc = encodeURIComponent;

export const BUNDLE_LIMIT = 25;
export const BUNDLE_TTL_MS = 60_000;
/** The institutional filer whose 13F the holders section shows. */
export const HOLDINGS_CIK = '1067983';

const ticker = (symbol: string) => enc(usTicker(symbol).toUpperCase());
const expiry = (expiration: string | undefined) => (expiration ? `?expiration=${enc(expiration)}` : '');

export const optionsPaths = {
  chain: (symbol: string, expiration?: string) => `/stocks/${ticker(symbol)}/options-chain${expiry(expiration)}`,
  monitor: (symbol: string, expiration?: string) => `/dashboard/options-omon/${ticker(symbol)}${expiry(expiration)}`,
  bundle: (symbol: string, limit = BUNDLE_LIMIT) => `/uw/ticker/${ticker(symbol)}/bundle?limit=${Math.min(100, Math.max(1, Math.round(limit)))}`,
  holdings: () => `/dashboard/13f-holdings?cik=${HOLDINGS_CIK}&limit=40`,
  search13f: (query: string) => `/institutional/13f/search?query=${enc(query.trim())}`,
  transcripts: (symbol: string) => `/stocks/${ticker(symbol)}/transcripts`,
  transcript: (symbol: string, year: number, quarter: number) => `/stocks/${ticker(symbol)}/transcripts?year=${year}&quarter=${quarter}`,
} as const;

interface Held {
  at: number;
  reply: Promise<unknown>;
}

/** A keyed cache of replies kept `ttlMs`; a failed request is dropped so Retry asks again. */
export function createReplyCache(ttlMs: number, now: () => number) {
  const held = new Map<string, Held>();
  return {
    get(key: string, load: () => Promise<unknown>): Promise<unknown> {
      const entry = held.get(key);
      if (entry && now() - entry.at < ttlMs) return entry.reply;
      const reply = load();
      held.set(key, { at: now(), reply });
      reply.catch(() => {
        if (held.get(key)?.reply === reply) held.delete(key);
      });
      return reply;
    },
    clear: () => held.clear(),
  };
}

export const bundleCache = createReplyCache(BUNDLE_TTL_MS, () => Date.now());
