/**
 * Whether the user gave up on the browser: after the window comes back (not a quick flick away
 * and back) and no result arrives within the grace time, the wait ends as abandoned. Driven by
 * the window's blur and focus events and by the wait's ticks, each with the time it happened.
 */
import { FOCUS_RETURN_GRACE_MS, QUICK_REFOCUS_MS } from './flowConstants';

export interface FocusState {
  /** When the window last lost focus, while it is away or until a return forgets it. */
  leftAt: number | null;
  /** When the user came back after a real absence. */
  returnedAt: number | null;
}

export const INITIAL_FOCUS_STATE: FocusState = { leftAt: null, returnedAt: null };

export function onBlur(_state: FocusState, now: number): FocusState {
  return { leftAt: now, returnedAt: null };
}

/** A return after a loss; `pollNow` asks the wait to poll at once. */
export function onFocus(state: FocusState, now: number): { state: FocusState; pollNow: boolean } {
  if (state.leftAt === null) return { state, pollNow: false };
  if (now - state.leftAt < QUICK_REFOCUS_MS) return { state: { ...state, leftAt: null }, pollNow: false };
  return { state: { ...state, returnedAt: state.returnedAt ?? now }, pollNow: true };
}

/** At a tick without a result: has the grace after the return run out? */
export function isAbandoned(state: FocusState, now: number): boolean {
  return state.returnedAt !== null && now - state.returnedAt >= FOCUS_RETURN_GRACE_MS;
}
