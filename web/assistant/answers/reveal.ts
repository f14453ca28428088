/**
 * Progressive reveal of a streaming answer: each animation frame shows more of the received text,
 * faster when more is waiting, so the display keeps up without jumping.
 */

export const MAX_FRAME_MS = 100;
const SMALL_BACKLOG = 80;
const SMALL_BACKLOG_STEP = 3;

export interface RevealState {
  shown: number;
  carry: number;
}

/** Characters per second for a backlog of waiting characters. */
export function revealRate(backlog: number): number {
  return Math.max(55 + 35 * Math.sqrt(backlog), backlog / 1.5);
}

/** The state after one frame of `elapsedMs` with `total` characters received. */
export function revealStep(state: RevealState, total: number, elapsedMs: number): RevealState {
  if (total < state.shown) return { shown: 0, carry: 0 };
  const backlog = total - state.shown;
  if (backlog === 0) return { shown: state.shown, carry: 0 };
  const elapsed = Math.min(Math.max(elapsedMs, 0), MAX_FRAME_MS) / 1000;
  const carry = state.carry + revealRate(backlog) * elapsed;
  let step = Math.floor(carry);
  if (backlog < SMALL_BACKLOG) step = Math.min(step, SMALL_BACKLOG_STEP);
  step = Math.min(step, backlog);
  return { shown: state.shown + step, carry: carry - Math.floor(carry) };
}
