/** The back-off of the "Completing sign-in…" button: floor(900 × 1.6^k) ms after attempt k. */
import { MANUAL_COMPLETION_ATTEMPTS } from './flowConstants';

export function manualCompletionDelay(attempt: number): number {
  return Math.floor(900 * 1.6 ** attempt);
}

/** The waits between the attempts: one fewer than the attempts (none after the last). */
export function manualCompletionSchedule(attempts = MANUAL_COMPLETION_ATTEMPTS): number[] {
  return Array.from({ length: Math.max(0, attempts - 1) }, (_, k) => manualCompletionDelay(k));
}
