/**
 * Exchanges the refresh token for a new pair. Single-flight per session generation: every
 * request that meets a 401 waits for the same exchange. A refresh that succeeded less than 5 s
 * ago is not repeated (the caller simply retries with the current token).
 *
 * Only the server rejecting the refresh token (or its absence) signs the user out; a refresh that
 * fails for network or server reasons keeps the session.
 */
import { dispatchAuthLogout } from './authEvents';
import { HttpStatusError, requestJson } from './directRequest';
import { captureSessionAssertion, currentSessionGeneration, onSessionChange, type SessionAssertion } from './sessionGeneration';
import { tokenHooks } from './tokenHooks';

export const REFRESH_TIMEOUT_MS = 15_000;
export const RECENT_REFRESH_WINDOW_MS = 5_000;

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

let running: { generation: number; promise: Promise<boolean> } | null = null;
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

type Outcome = 'ok' | 'rejected' | 'failed';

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
    if (error instanceof HttpStatusError && error.status === 401) return 'rejected';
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

async function runRefresh(generation: number): Promise<boolean> {
  // The exchange is bound to the session only, never to one caller's own scope: dropping a reply
  // because its first caller went away would lose a rotated refresh token.
  const assert = captureSessionAssertion();
  const hooks = tokenHooks();
  const refreshToken = hooks.getRefreshToken();
  if (!refreshToken) {
    forceSignOut();
    return false;
  }
  let outcome = await exchange(refreshToken, assert);
  if (outcome === 'rejected') {
    // Another window may have rotated the pair meanwhile; its new token is worth one more try.
    const current = tokenHooks().getRefreshToken();
    if (current && current !== refreshToken) outcome = await exchange(current, assert);
    if (outcome === 'rejected') {
      forceSignOut();
      return false;
    }
  }
  if (outcome !== 'ok') return false;
  lastSuccess = { generation, at: Date.now() };
  for (const listener of [...successListeners]) listener();
  return true;
}

/** True when the session now holds a usable access token. */
export async function refreshSession(assert: SessionAssertion): Promise<boolean> {
  assert();
  const generation = currentSessionGeneration();
  if (running && running.generation === generation) {
    const result = await running.promise;
    assert();
    return result;
  }
  if (lastSuccess && lastSuccess.generation === generation && Date.now() - lastSuccess.at < RECENT_REFRESH_WINDOW_MS) {
    return true;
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
