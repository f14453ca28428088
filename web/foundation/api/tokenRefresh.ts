/**
 * Exchanges the refresh token for a new pair. Single-flight per session generation: every
 * request that meets a 401 waits for the same exchange. A refresh that succeeded less than 5 s
 * ago is not repeated (the caller simply retries with the current token).
 *
 * Only the server rejecting the refresh token (or its absence) signs the user out; a refresh that
 * fails for network or server reasons keeps the session. A refusal that says the token was just
 * rotated elsewhere ("refresh_token_rotated": another window won the race) is no refusal: the
 * pair that window stores is waited for and used.
 */
import { dispatchAuthLogout } from './authEvents';
import { HttpStatusError, requestJson } from './directRequest';
import { captureSessionAssertion, currentSessionGeneration, onSessionChange, type SessionAssertion } from './sessionGeneration';
import { tokenHooks } from './tokenHooks';

export const REFRESH_TIMEOUT_MS = 15_000;
export const RECENT_REFRESH_WINDOW_MS = 5_000;
/** How long a window that lost a refresh race waits for the winner's pair to arrive. */
export const ROTATED_ELSEWHERE_WAIT_MS = 3_000;
const ROTATED_ELSEWHERE_POLL_MS = 50;
/** The server's code for a token rotated moments ago by another presenter. */
export const ROTATED_ELSEWHERE_CODE = 'refresh_token_rotated';

/**
 * What a refresh came to: a usable token pair, a refusal by the server (the session is over), or
 * no answer worth acting on (network, 5xx, a malformed reply) with the session kept.
 */
export type RefreshOutcome = 'refreshed' | 'refused' | 'unavailable';

interface RefreshReply {
  accessToken: string;
  refreshToken: string;
  user?: unknown;
}

function isRefreshReply(value: unknown): value is RefreshReply {
  if (!value || typeof value !== 'object') return false;
  const v = value as Record<string, unknown>;
  return typeof v.accessToken === 'string' && v.accessToken !== '' && typeof v.refreshToken === 'string' && v.refreshToken !== '';
}

let running: { generation: number; promise: Promise<RefreshOutcome> } | null = null;
let lastSuccess: { generation: number; at: number } | null = null;
const successListeners = new Set<() => void>();

onSessionChange(() => {
  lastSuccess = null;
});

/** Called after each successful refresh (the client clears its breaker). */
export function onRefreshSucceeded(listener: () => void): () => void {
  successListeners.add(listener);
  return () => {
    successListeners.delete(listener);
  };
}

/** Dispatches "vask:auth-logout" (stores reset themselves), then asks the session store to sign out. */
export function forceSignOut(): void {
  dispatchAuthLogout();
  tokenHooks().onAuthFailed();
}

type Outcome = 'ok' | 'rejected' | 'rotated' | 'failed';

function isRotatedElsewhere(error: HttpStatusError): boolean {
  const body = error.body as { code?: unknown } | null | undefined;
  return !!body && typeof body === 'object' && body.code === ROTATED_ELSEWHERE_CODE;
}

/** The refresh token another window stored after `previous`, or null when none arrives in time. */
async function tokenStoredElsewhere(previous: string, assert: SessionAssertion): Promise<string | null> {
  const deadline = Date.now() + ROTATED_ELSEWHERE_WAIT_MS;
  for (;;) {
    const current = tokenHooks().getRefreshToken();
    if (current && current !== previous) return current;
    if (Date.now() >= deadline) return null;
    await new Promise((resolve) => setTimeout(resolve, ROTATED_ELSEWHERE_POLL_MS));
    assert();
  }
}

async function exchange(refreshToken: string, assert: SessionAssertion): Promise<Outcome> {
  let reply: unknown;
  try {
    reply = await requestJson('/auth/refresh', {
      method: 'POST',
      body: { refreshToken },
      timeoutMs: REFRESH_TIMEOUT_MS,
    });
  } catch (error) {
    assert();
    if (error instanceof HttpStatusError && error.status === 401) return isRotatedElsewhere(error) ? 'rotated' : 'rejected';
    console.warn('[Auth] Refresh failed:', error instanceof HttpStatusError ? error.status : '', error instanceof Error ? error.message : error);
    return 'failed';
  }
  assert();
  if (!isRefreshReply(reply)) {
    console.warn('[Auth] Refresh failed: the reply holds no token pair');
    return 'failed';
  }
  await tokenHooks().onTokenRefreshed(reply.accessToken, reply.refreshToken, reply.user, assert);
  assert();
  return 'ok';
}

async function runRefresh(generation: number): Promise<RefreshOutcome> {
  // The exchange is bound to the session only, never to one caller's own scope: dropping a reply
  // because its first caller went away would lose a rotated refresh token.
  const assert = captureSessionAssertion();
  const hooks = tokenHooks();
  const refreshToken = hooks.getRefreshToken();
  if (!refreshToken) {
    forceSignOut();
    return 'refused';
  }
  let outcome = await exchange(refreshToken, assert);
  if (outcome === 'rejected' || outcome === 'rotated') {
    // Another window may have rotated the pair meanwhile; its new token is worth one more try.
    // When the server says so, that window's pair is on its way: wait for it.
    const current =
      outcome === 'rotated' ? await tokenStoredElsewhere(refreshToken, assert) : tokenHooks().getRefreshToken();
    if (current && current !== refreshToken) outcome = await exchange(current, assert);
    else if (outcome === 'rotated') outcome = 'failed';
    if (outcome === 'rotated') outcome = 'failed';
    if (outcome === 'rejected') {
      forceSignOut();
      return 'refused';
    }
  }
  if (outcome !== 'ok') return 'unavailable';
  lastSuccess = { generation, at: Date.now() };
  for (const listener of [...successListeners]) listener();
  return 'refreshed';
}

/** What the refresh came to; single-flight per session generation. */
export async function refreshSessionOutcome(assert: SessionAssertion): Promise<RefreshOutcome> {
  assert();
  const generation = currentSessionGeneration();
  if (running && running.generation === generation) {
    const result = await running.promise;
    assert();
    return result;
  }
  if (lastSuccess && lastSuccess.generation === generation && Date.now() - lastSuccess.at < RECENT_REFRESH_WINDOW_MS) {
    return 'refreshed';
  }
  const promise = runRefresh(generation);
  running = { generation, promise };
  try {
    const result = await promise;
    assert();
    return result;
  } finally {
    if (running?.promise === promise) running = null;
  }
}

/** True when the session now holds a usable access token. */
export async function refreshSession(assert: SessionAssertion): Promise<boolean> {
  return (await refreshSessionOutcome(assert)) === 'refreshed';
}
