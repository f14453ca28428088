/**
 * The deep-link router: acts on each URL the shell delivers, one after another, through the
 * operations it is given (so it can be exercised without a shell, a store or analytics).
 */
import { brokerageResult, describeForLog, readAuthCallback, routeOf, DEEP_LINK_SCHEME } from './routes';
import type { PageEventName } from '../events/pageEvents';
import type { BrokerageCallbackResult } from './routes';

/** The shell's event carrying each delivery: a list of URL strings, in the order received. */
export const DEEP_LINK_EVENT = 'deep-link';
export const AUTH_DEEPLINK_COMPLETE_EVENT = 'vask:auth-deeplink-complete' satisfies PageEventName;
export const BROKERAGE_CALLBACK_EVENT = 'brokerage-connect-callback' satisfies PageEventName;

export interface DeepLinkDeps {
  listen(event: string, handler: (payload: unknown) => void): Promise<unknown>;
  focusWindow(): Promise<unknown>;
  setTokens(accessToken: string, refreshToken: string, user: unknown): Promise<void>;
  /** Whether a sign-in attempt with this hash is waiting in this page. */
  isPendingAttempt(attemptHash: string): boolean;
  /** Spends the attempt, so the same link cannot sign in twice. */
  endAttempt(attemptHash: string): void;
  rememberAttributionToken(token: string): void;
  track(event: string, properties?: Record<string, unknown>): void;
  dispatch(event: Event): void;
  warn(...args: unknown[]): void;
}

class DeepLinkFailure extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'DeepLinkFailure';
  }
}

function logFailure(deps: DeepLinkDeps, text: string, error: unknown): void {
  // The error is named by our own words: a parser's message may quote the text it choked on.
  const reason = error instanceof DeepLinkFailure ? error.message : error instanceof Error ? error.name : 'error';
  deps.warn('[deep-link] failed to parse URL', reason, describeForLog(text));
}

async function handleUrl(deps: DeepLinkDeps, text: string): Promise<void> {
  let url: URL;
  try {
    url = new URL(text);
  } catch {
    logFailure(deps, text, new DeepLinkFailure('not a URL'));
    return;
  }
  if (url.protocol.toLowerCase() !== DEEP_LINK_SCHEME) return;
  void deps.focusWindow().catch(() => {});
  switch (routeOf(url)) {
    case 'auth-callback': {
      const callback = readAuthCallback(url);
      if (callback.kind === 'incomplete') return;
      if (callback.kind === 'invalid-user') throw new DeepLinkFailure('user is not valid JSON');
      // Only the attempt this page started may sign it in; anyone can send a link of the scheme.
      if (callback.attempt === null || !deps.isPendingAttempt(callback.attempt)) return;
      deps.endAttempt(callback.attempt);
      await deps.setTokens(callback.accessToken, callback.refreshToken, callback.user);
      deps.track('auth_succeeded', { method: 'oauth_deeplink' });
      deps.dispatch(new CustomEvent(AUTH_DEEPLINK_COMPLETE_EVENT));
      return;
    }
    case 'attribution': {
      const token = url.searchParams.get('token');
      if (!token) return;
      deps.rememberAttributionToken(token);
      deps.track('deep_link_attribution_token');
      return;
    }
    case 'brokerage': {
      const detail: BrokerageCallbackResult = brokerageResult(text);
      deps.track('deep_link_brokerage_callback');
      deps.dispatch(new CustomEvent(BROKERAGE_CALLBACK_EVENT, { detail }));
      return;
    }
    default:
      return; // any other link only brings the window forward
  }
}

export interface DeepLinkRouter {
  /** Handles one delivery; resolves when all of its URLs (and earlier deliveries') are done. */
  deliver(payload: unknown): Promise<void>;
}

export function createDeepLinkRouter(deps: DeepLinkDeps): DeepLinkRouter {
  let queue: Promise<void> = Promise.resolve();
  return {
    deliver(payload) {
      const urls = Array.isArray(payload) ? payload.filter((u): u is string => typeof u === 'string') : [];
      for (const text of urls) {
        queue = queue.then(() => handleUrl(deps, text)).catch((error) => logFailure(deps, text, error));
      }
      return queue;
    },
  };
}

/** Subscribes the router to the shell's deliveries; false when there is nothing to subscribe to. */
export async function attachDeepLinkRouter(deps: DeepLinkDeps): Promise<boolean> {
  const router = createDeepLinkRouter(deps);
  try {
    await deps.listen(DEEP_LINK_EVENT, (payload) => void router.deliver(payload));
    return true;
  } catch (error) {
    deps.warn('[deep-link] init failed (likely web/dev target):', error instanceof Error ? error.message : String(error));
    return false;
  }
}
