/**
 * Waiting for a sign-in finished in the system browser: polls the attempt's result every 1500 ms
 * until a session arrives, the server reports a failure, the deadline passes, the user comes back
 * to the window and gives up (Apple only), or the deep-link route finishes the sign-in first.
 * The first outcome wins; every timer and listener is removed at once.
 */
import type { SessionData } from '../../../foundation/session/types';
import { AUTH_DEEPLINK_COMPLETE_EVENT } from '../../../foundation/deepLinks/router';
import { INITIAL_FOCUS_STATE, isAbandoned, onBlur, onFocus, type FocusState } from '../logic/focusHeuristic';
import {
  BROWSER_WAIT_DEADLINE_MS,
  FLOW_COMPLETED_BY_DEEPLINK,
  FLOW_NOT_COMPLETED,
  POLL_INTERVAL_MS,
} from '../logic/flowConstants';
import type { PollOutcome } from '../logic/pollReply';

export interface BrowserWaitOptions {
  /** One poll of the attempt; a thrown error is a network failure and is ignored. */
  poll(): Promise<PollOutcome>;
  /** The flow's failure text ("Apple Sign-In failed"), the start of the wait's own messages. */
  label: string;
  focusHeuristic: boolean;
  /** Window events: blur, focus and the deep-link route's completion. */
  events: EventTarget;
  /** Ends the wait without an outcome (the page signed in some other way). */
  signal?: AbortSignal;
}

/** Resolves with the session; rejects with an Error whose message says why the wait ended. */
export function waitForBrowserSignIn(options: BrowserWaitOptions): Promise<SessionData> {
  return new Promise<SessionData>((resolve, reject) => {
    const deadline = Date.now() + BROWSER_WAIT_DEADLINE_MS;
    let focus: FocusState = INITIAL_FOCUS_STATE;
    let settled = false;

    const cleanup = () => {
      settled = true;
      clearInterval(ticker);
      options.events.removeEventListener('blur', handleBlur);
      options.events.removeEventListener('focus', handleFocus);
      options.events.removeEventListener(AUTH_DEEPLINK_COMPLETE_EVENT, handleDeepLink);
      options.signal?.removeEventListener('abort', handleAbort);
    };
    const succeed = (session: SessionData) => {
      if (settled) return;
      cleanup();
      resolve(session);
    };
    const fail = (message: string) => {
      if (settled) return;
      cleanup();
      reject(new Error(message));
    };

    const pollOnce = async () => {
      let outcome: PollOutcome;
      try {
        outcome = await options.poll();
      } catch {
        return; // the network may come back before the deadline
      }
      if (settled) return;
      if (outcome.kind === 'success') succeed(outcome.session);
      else if (outcome.kind === 'failure') fail(outcome.error ?? `${options.label} (${outcome.status})`);
    };

    const tick = async () => {
      if (Date.now() > deadline) {
        fail(`${options.label} timed out`);
        return;
      }
      await pollOnce();
      if (!settled && options.focusHeuristic && isAbandoned(focus, Date.now())) fail(FLOW_NOT_COMPLETED);
    };

    function handleBlur() {
      focus = onBlur(focus, Date.now());
    }
    function handleFocus() {
      const next = onFocus(focus, Date.now());
      focus = next.state;
      if (next.pollNow) void pollOnce();
    }
    function handleDeepLink() {
      fail(FLOW_COMPLETED_BY_DEEPLINK);
    }
    function handleAbort() {
      fail(FLOW_COMPLETED_BY_DEEPLINK);
    }

    const ticker = setInterval(() => void tick(), POLL_INTERVAL_MS);
    // Coming back to the window polls at once with or without the heuristic.
    options.events.addEventListener('blur', handleBlur);
    options.events.addEventListener('focus', handleFocus);
    options.events.addEventListener(AUTH_DEEPLINK_COMPLETE_EVENT, handleDeepLink);
    options.signal?.addEventListener('abort', handleAbort);
    if (options.signal?.aborted) handleAbort();
  });
}
