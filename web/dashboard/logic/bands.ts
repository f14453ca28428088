/** Threshold bands the widgets colour and label their numbers by. */

export type FearGreedBand = 'Extreme Fear' | 'Fear' | 'Neutral' | 'Greed' | 'Extreme Greed';

/**
 * Crypto fear & greed by upper bounds (≤ 25, ≤ 45, ≤ 55, ≤ 75, above), so fractional values
 * between the published integer bands (25.5) still get one.
 */
export function fearGreedBand(value: number): FearGreedBand {
  if (value <= 25) return 'Extreme Fear';
  if (value <= 45) return 'Fear';
  if (value <= 55) return 'Neutral';
  if (value <= 75) return 'Greed';
  return 'Extreme Greed';
}

/** VIX reads the other way round: low volatility is greed. */
export function vixBand(vix: number): FearGreedBand {
  if (vix < 12) return 'Extreme Greed';
  if (vix < 20) return 'Greed';
  if (vix < 30) return 'Neutral';
  if (vix < 40) return 'Fear';
  return 'Extreme Fear';
}

export type TermStructure = 'Contango' | 'Backwardation' | 'Flat';

export function vixTermStructure(vix: number, vix3m: number): { ratio: number; shape: TermStructure } | null {
  if (!(vix3m > 0) || !Number.isFinite(vix)) return null;
  const ratio = Math.round((vix / vix3m) * 100) / 100;
  return { ratio, shape: ratio < 0.95 ? 'Contango' : ratio > 1.05 ? 'Backwardation' : 'Flat' };
}

/** A marker's place on a bar in percent, kept off the very ends. */
export function markerPercent(value: number, max: number): number {
  if (!Number.isFinite(value) || !(max > 0)) return 2;
  return Math.min(98, Math.max(2, (value / max) * 100));
}

export type BreadthVerdict = 'Strong Bullish' | 'Bullish' | 'Neutral' | 'Bearish' | 'Strong Bearish';

export interface BreadthRead {
  ratio: number | null;
  verdict: BreadthVerdict;
}

export function breadthRead(advancers: number, decliners: number, reportedRatio: number | null): BreadthRead {
  if (decliners <= 0) return { ratio: null, verdict: advancers > 0 ? 'Strong Bullish' : 'Neutral' };
  const ratio = reportedRatio !== null && Number.isFinite(reportedRatio) ? reportedRatio : advancers / decliners;
  const verdict: BreadthVerdict = ratio > 2 ? 'Strong Bullish' : ratio > 1.2 ? 'Bullish' : ratio > 0.8 ? 'Neutral' : ratio > 0.5 ? 'Bearish' : 'Strong Bearish';
  return { ratio, verdict };
}

export type SectorHorizon = '1D' | '1W' | '1M' | '3M' | 'YTD' | '1Y';
export type Tone = 'strong-up' | 'up' | 'flat' | 'down' | 'strong-down';

const SECTOR_THRESHOLDS: Readonly<Record<SectorHorizon, readonly [number, number]>> = {
  '1D': [3, 1],
  '1W': [5, 2],
  '1M': [7, 3],
  '3M': [10, 5],
  YTD: [15, 8],
  '1Y': [20, 10],
};

export function sectorTone(horizon: SectorHorizon, pct: number): Tone {
  const [strong, mild] = SECTOR_THRESHOLDS[horizon];
  if (pct >= strong) return 'strong-up';
  if (pct >= mild) return 'up';
  if (pct > -mild) return 'flat';
  if (pct > -strong) return 'down';
  return 'strong-down';
}

const SECTOR_SHORT: ReadonlyArray<readonly [RegExp, string]> = [
  [/tech/i, 'Tech'],
  [/financ/i, 'Finance'],
  [/health/i, 'Health'],
  [/energy/i, 'Energy'],
  [/industr/i, 'Indust'],
  [/comm/i, 'Comms'],
  [/(discretionary|cyclical)/i, 'Cons Cycl'],
  [/(staples|defensive)/i, 'Cons Def'],
  [/utilit/i, 'Utils'],
  [/real estate/i, 'Real Est'],
  [/material/i, 'Mats'],
];

export function shortSectorName(sector: string): string {
  return SECTOR_SHORT.find(([pattern]) => pattern.test(sector))?.[1] ?? sector;
}

export type FreshnessTone = 'fresh' | 'aging' | 'stale';

/** Green under 2 minutes, muted up to 15, red beyond. */
export function freshnessTone(ageMs: number): FreshnessTone {
  if (ageMs < 2 * 60_000) return 'fresh';
  if (ageMs <= 15 * 60_000) return 'aging';
  return 'stale';
}
