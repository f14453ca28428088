/**
 * Event tiers. "A" is reach (views), "C" is session summaries (own endpoint only, dropped first
 * when the buffer is full), "B" is everything else.
 */

export type Tier = 'A' | 'B' | 'C';

const TIER_A_ACTIONS: ReadonlySet<string> = new Set(['view', 'feature_view', 'analytics_buffer_overflow']);

export function tierForAction(action: string): Tier {
  if (TIER_A_ACTIONS.has(action)) return 'A';
  if (action === 'session_summary') return 'C';
  return 'B';
}
