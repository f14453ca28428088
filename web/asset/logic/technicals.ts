/** The server's technical summary, read defensively, and the panel's bull/bear score over it. */
import { asRecord, num, text } from './readValues';

export interface TechnicalSummary {
  rsi?: { value: number; interpretation?: string };
  sma?: { sma20: number; sma50?: number; sma200?: number };
  macd?: { value: number; signal?: number; histogram?: number; interpretation?: string };
  bbands?: { upper: number; middle?: number; lower?: number; position?: string };
}

/** A part counts only when its main number is numeric; a reply with no part reads as none. */
export function readTechnicalSummary(reply: unknown): TechnicalSummary | null {
  const r = asRecord(reply);
  if (!r) return null;
  const out: TechnicalSummary = {};
  const rsi = asRecord(r.rsi);
  const rsiValue = num(rsi?.value);
  if (rsiValue !== undefined) out.rsi = { value: rsiValue, ...opt('interpretation', text(rsi?.interpretation, 60)) };
  const sma = asRecord(r.sma);
  const sma20 = num(sma?.sma20);
  if (sma20 !== undefined) out.sma = { sma20, ...opt('sma50', num(sma?.sma50)), ...opt('sma200', num(sma?.sma200)) };
  const macd = asRecord(r.macd);
  const macdValue = num(macd?.value);
  if (macdValue !== undefined)
    out.macd = { value: macdValue, ...opt('signal', num(macd?.signal)), ...opt('histogram', num(macd?.histogram)), ...opt('interpretation', text(macd?.interpretation, 60)) };
  const bb = asRecord(r.bbands);
  const upper = num(bb?.upper);
  if (upper !== undefined) out.bbands = { upper, ...opt('middle', num(bb?.middle)), ...opt('lower', num(bb?.lower)), ...opt('position', text(bb?.position, 40)) };
  return Object.keys(out).length > 0 ? out : null;
}

function opt<K extends string, V>(key: K, value: V | undefined): { [P in K]?: V } {
  return (value === undefined ? {} : { [key]: value }) as { [P in K]?: V };
}

export type Verdict = 'Bullish' | 'Bearish' | 'Neutral';

export interface TechnicalScore {
  bull: number;
  bear: number;
  verdict: Verdict;
}

/** Adds points per indicator; MACD parts score only when they are numbers. */
export function technicalScore(summary: TechnicalSummary, price: number): TechnicalScore {
  let bull = 0;
  let bear = 0;
  const rsi = summary.rsi?.value;
  if (rsi !== undefined) {
    // One RSI rule applies: the extremes before the leanings.
    if (rsi <= 30) bull += 1;
    else if (rsi >= 70) bear += 1;
    else if (rsi < 45) bear += 0.5;
    else if (rsi > 55) bull += 0.5;
  }
  if (price > 0 && summary.sma) {
    const weights: [number | undefined, number][] = [[summary.sma.sma20, 0.5], [summary.sma.sma50, 1], [summary.sma.sma200, 1.5]];
    for (const [sma, weight] of weights) {
      if (sma === undefined || sma <= 0) continue;
      if (price > sma) bull += weight;
      else bear += weight;
    }
  }
  if (summary.macd) {
    const { histogram, value } = summary.macd;
    if (histogram !== undefined) {
      if (histogram > 0) bull += 1;
      else bear += 1;
    }
    if (value > 0) bull += 1;
    else bear += 1;
  }
  const position = summary.bbands?.position;
  if (position === 'below_lower') bull += 1;
  else if (position === 'above_upper') bear += 1;
  const verdict: Verdict = bull > bear + 1 ? 'Bullish' : bear > bull + 1 ? 'Bearish' : 'Neutral';
  return { bull, bear, verdict };
}

export function smaAlignment(sma: TechnicalSummary['sma']): 'up' | 'down' | 'mixed' {
  if (!sma || sma.sma50 === undefined || sma.sma200 === undefined) return 'mixed';
  if (sma.sma20 > sma.sma50 && sma.sma50 > sma.sma200) return 'up';
  if (sma.sma20 < sma.sma50 && sma.sma50 < sma.sma200) return 'down';
  return 'mixed';
}

export function macdState(macd: TechnicalSummary['macd']): 'Bullish' | 'Recovering' | 'Weakening' | 'Bearish' {
  const h = macd?.histogram ?? 0;
  const v = macd?.value ?? 0;
  if (h > 0 && v > 0) return 'Bullish';
  if (h > 0 && v < 0) return 'Recovering';
  if (h < 0 && v > 0) return 'Weakening';
  return 'Bearish';
}

/** Where the price sits in a range, as a percentage clamped to 0–100; 50 for an empty range. */
export function rangePosition(price: number, low: number, high: number): number {
  if (!(high > low)) return 50;
  return Math.min(100, Math.max(0, ((price - low) / (high - low)) * 100));
}
