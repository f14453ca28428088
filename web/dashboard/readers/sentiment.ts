/** Crypto sentiment ("/dashboard/crypto-sentiment"). */
import { asObject, num } from './fields';

export interface CryptoSentiment {
  fearGreed: number | null;
  btcDominance: number | null;
  totalMarketCap: number | null;
}

/** The index is either a number or `{value, …}`. */
export function readCryptoSentiment(raw: unknown): CryptoSentiment {
  const o = asObject(raw);
  const index = o?.fearGreedIndex;
  const value = num(index) ?? num(asObject(index)?.value);
  return {
    fearGreed: value === null ? null : Math.min(100, Math.max(0, value)),
    btcDominance: num(o?.btcDominance),
    totalMarketCap: num(o?.totalMarketCap),
  };
}
