/** The confidence tier of an answer, from its metadata. */

export type ConfidenceTier = 'high' | 'medium' | 'low';

export interface Confidence {
  tier: ConfidenceTier;
  /** Rounded percentage, for numeric confidences only. */
  percent?: number;
}

const WORDS: Readonly<Record<string, ConfidenceTier>> = { HIGH: 'high', MODERATE: 'medium', LOW: 'low' };

export function readConfidence(value: unknown): Confidence | null {
  if (typeof value === 'string') {
    const tier = WORDS[value.toUpperCase()];
    return tier ? { tier } : null;
  }
  if (typeof value === 'number' && Number.isFinite(value) && value >= 0 && value <= 1) {
    const tier: ConfidenceTier = value >= 0.8 ? 'high' : value >= 0.5 ? 'medium' : 'low';
    return { tier, percent: Math.round(value * 100) };
  }
  return null;
}

export function followUps(metadata: Record<string, unknown> | undefined): string[] {
  const list = metadata?.followUpSuggestions;
  return Array.isArray(list) ? list.filter((s): s is string => typeof s === 'string' && s.trim() !== '') : [];
}
