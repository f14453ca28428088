/**
 * The session generation: a counter advanced whenever a session begins or ends, plus a marker
 * set while a new session's tokens are being written. Work started for one session captures an
 * assertion and calls it after every wait, so nothing of a previous account reaches the next one.
 */
import { sessionChangedError } from './errors';
import { tokenHooks } from './tokenHooks';

export type SessionAssertion = () => void;
export type SessionChangeListener = (outgoingAccessToken: string | null) => void;

let generation = 0;
let handOverPending = false;
const listeners = new Set<SessionChangeListener>();

export function currentSessionGeneration(): number {
  return generation;
}

export function isHandOverPending(): boolean {
  return handOverPending;
}

function assertionFor(captured: number, pendingAtCapture: boolean, extra?: () => void): SessionAssertion {
  return () => {
    if (pendingAtCapture || generation !== captured) throw sessionChangedError();
    extra?.();
  };
}

/**
 * Captures the current session. The returned function throws an AbortError named "Authentication
 * session changed" once the generation has moved, or always when a hand-over was pending at capture;
 * then it runs the caller's own check, if any.
 */
export function captureSessionAssertion(extra?: () => void): SessionAssertion {
  return assertionFor(generation, handOverPending, extra);
}

/**
 * Starts a new generation and tells the listeners (with the access token of the session that ends).
 * With `handOver`, the marker stays set until `finishHandOver`: work captured meanwhile is void.
 * Returns the assertion of the new generation for the caller that owns the hand-over.
 */
export function advanceSessionGeneration(options: { handOver?: boolean } = {}): SessionAssertion {
  const outgoing = tokenHooks().getAccessToken();
  generation += 1;
  handOverPending = options.handOver === true;
  for (const listener of [...listeners]) {
    try {
      listener(outgoing);
    } catch (error) {
      console.error('[Auth] session-change listener failed:', error);
    }
  }
  return assertionFor(generation, false);
}

export function finishHandOver(): void {
  handOverPending = false;
}

/** Calls the listener at every generation change; returns the unsubscribe function. */
export function onSessionChange(listener: SessionChangeListener): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}
