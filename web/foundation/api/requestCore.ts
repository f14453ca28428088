/**
 * What every API request shares: the reachability checks, the 401 path (one refresh, one resend,
 * the breaker), the per-session caches and reading a JSON reply.
 */
import { isOnline } from '../connectivity/connectivityStore';
import { CircuitBreaker } from './circuitBreaker';
import { ApiError, NetworkFailureError, OfflineError, isAbortError, type ApiMethod } from './errors';
import { detailFromBody } from './errorDetail';
import { InFlightMap, StaleCache } from './responseCache';
import { onSessionChange, type SessionAssertion } from './sessionGeneration';
import { forceSignOut, onRefreshSucceeded, refreshSessionOutcome } from './tokenRefresh';
import { tokenHooks } from './tokenHooks';

export { randomId as randomRequestId } from './randomId';

export const breaker = new CircuitBreaker();
export const staleCache = new StaleCache();
export const inFlight = new InFlightMap();

const sessionChangeCleanups = new Set<() => void>();

/** Work to drop whenever the session changes (scheduled re-fetches and the like). */
export function onSessionReset(cleanup: () => void): void {
  sessionChangeCleanups.add(cleanup);
}

onSessionChange(() => {
  breaker.clear();
  staleCache.clear();
  inFlight.clear();
  for (const cleanup of sessionChangeCleanups) cleanup();
});
onRefreshSucceeded(() => breaker.clear());

/** One answer and what it was sent with. */
export interface SentRequest {
  response: Response;
  /** The access token the request carried. */
  token: string | null;
  /** The breaker stamp taken when it was sent. */
  stamp: number;
}

export async function sendOnce(
  send: (token: string | null) => Promise<Response>,
): Promise<SentRequest> {
  const token = tokenHooks().getAccessToken();
  const stamp = breaker.stamp();
  const response = await send(token);
  return { response, token, stamp };
}

/** Session still current, device online, path not blocked — or the matching error. */
export function checkReachable(method: ApiMethod, path: string, assert: SessionAssertion): void {
  assert();
  if (!isOnline()) throw new OfflineError();
  if (breaker.isBlocked(path, Date.now())) throw new ApiError({ method, path, status: 401 });
}

function count401(path: string, stamp: number): void {
  if (breaker.record401(path, stamp, Date.now()) === 'sign-out') forceSignOut();
}

/**
 * After a 401: refresh once and resend once. Returns the answer to use.
 *
 * The breaker counts a 401 only once a refresh was tried and answered: the resend's 401 (the fresh
 * token was refused too), or the first 401 when the server refused the refresh and the request
 * carried the token still in use. A refresh that failed for network or server reasons says nothing
 * about the path, and neither does a 401 for a token that a refresh has since replaced.
 */
export async function answerAfter401(
  path: string,
  first: SentRequest,
  resend: () => Promise<SentRequest>,
  assert: SessionAssertion,
  signOutOnRepeat: boolean,
): Promise<SentRequest> {
  const outcome = await refreshSessionOutcome(assert);
  assert();
  if (outcome !== 'refreshed') {
    if (outcome === 'refused' && first.token !== null && tokenHooks().getAccessToken() === first.token) {
      count401(path, first.stamp);
    }
    return first;
  }
  const second = await resend();
  assert();
  if (second.response.status !== 401) {
    breaker.recordSuccess(path);
    return second;
  }
  if (signOutOnRepeat) {
    breaker.record401(path, second.stamp, Date.now());
    forceSignOut();
  } else {
    count401(path, second.stamp);
  }
  return second;
}

/**
 * The reply's text, with a broken body reported as a network failure. Some engines fail a body
 * cut short by the caller's abort with a plain TypeError; with the caller's signal aborted that
 * failure is the abort it is.
 */
export async function readText(response: Response, signal?: AbortSignal): Promise<string> {
  try {
    return await response.text();
  } catch (error) {
    if (isAbortError(error)) throw error;
    if (signal?.aborted) throw new DOMException('Request cancelled', 'AbortError');
    throw new NetworkFailureError(error);
  }
}

/** Parses a successful reply; an empty body is null, a malformed one an ApiError. */
export async function readJsonBody(response: Response, method: ApiMethod, path: string, signal?: AbortSignal): Promise<unknown> {
  const text = await readText(response, signal);
  if (text.trim() === '') return null;
  try {
    return JSON.parse(text);
  } catch (error) {
    throw new ApiError({ method, path, status: response.status, cause: error });
  }
}

/** The server's failure detail from a non-2xx reply, if it sent a readable one. */
export async function readFailureDetail(response: Response): Promise<string | undefined> {
  try {
    const text = await response.text();
    return detailFromBody(JSON.parse(text));
  } catch {
    return undefined;
  }
}
