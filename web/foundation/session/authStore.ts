/**
 * The session store: the one owner of who is signed in. It persists the session, restores and
 * validates it at start, applies sessions handed over by the sign-in flows and the token refresh,
 * keeps every window on the same session, and signs out with the clearing of per-account data.
 *
 * Wired at load: the API client reads the tokens through the hooks installed here, and the
 * cross-window channel starts listening. The store is put together from slices (`slices/`:
 * sign-in, start-up restore, the account); signing out and applying a session are shared by them.
 */
import { create } from 'zustand';
import { captureSessionAssertion, isHandOverPending } from '../api/sessionGeneration';
import { installTokenHooks } from '../api/tokenHooks';
import { applySession } from './applySession';
import { selectSessionSummary } from './authSelectors';
import { installSessionDebugHook } from './debugHook';
import { accountSlice, type AccountSlice } from './slices/accountSlice';
import { bindRestoreChannel, parseStoredUser, restoreSlice, type RestoreSlice } from './slices/restoreSlice';
import { signInSlice, type SignInSlice } from './slices/signInSlice';
import { SessionChannel } from './sessionChannel';
import type { SessionMessage } from './sessionMessages';
import { bindSessionRuntime, logQuietly, persistence, revalidation, setState, state, userJson } from './sessionRuntime';
import { reloadPage } from './pageReload';
import { signOutLocally } from './signOut';
import { isUserRecord, type UserRecord } from './types';

export { AUTH_SUCCEEDED_EVENT } from '../api/authEvents';
export type { UserRecord } from './types';
export type { ApplePayload } from './authRequests';
export type { SignInMethod } from './slices/signInSlice';
export { LOGOUT_WAIT_MS } from './signOut';

export const RESTORE_WATCHDOG_MS = 4000;

export type AuthState = AccountSlice & SignInSlice & RestoreSlice;

// ---------------------------------------------------------------------------------------------
// The store

export const useAuthStore = create<AuthState>(() => ({
  user: null,
  accessToken: null,
  refreshToken: null,
  isAuthenticated: false,
  isLoading: false,
  error: null,
  isInitialized: false,
  ...restoreSlice(),
  ...signInSlice(),
  ...accountSlice(),
}));

// ---------------------------------------------------------------------------------------------
// Other windows

function answerSessionRequest(requestId: string): void {
  const { accessToken, refreshToken, user } = state();
  if (!accessToken || !refreshToken || !user) return;
  channel.post({ type: 'session-response', requestId, accessToken, refreshToken, user });
}

function storeRotatedPair(userId: string, accessToken: string, refreshToken: string): void {
  // A window in the middle of a hand-over ignores it: the session it is writing wins.
  if (isHandOverPending()) return;
  const current = state();
  if (!current.user || current.user.id !== userId || current.refreshToken === refreshToken) return;
  const assert = captureSessionAssertion();
  setState({ accessToken, refreshToken });
  persistence
    .write({ accessToken, refreshToken, userJson: userJson(current.user) }, assert)
    .catch((error: unknown) => logQuietly('[Auth] Could not store the rotated tokens:', error));
}

function handleChannelMessage(message: SessionMessage): void {
  switch (message.type) {
    case 'session-request':
      answerSessionRequest(message.requestId);
      break;
    case 'session-updated': {
      const { accessToken, refreshToken, user } = message;
      applySession({ accessToken, refreshToken, user }, { skipIfUnchanged: true }).catch((error: unknown) =>
        logQuietly('[Auth] Could not apply the session from another window:', error),
      );
      break;
    }
    case 'session-token-rotated':
      storeRotatedPair(message.userId, message.accessToken, message.refreshToken);
      break;
    case 'session-cleared':
      queueMicrotask(() => {
        signOutLocally({ broadcast: false })
          .then((cleared) => {
            if (cleared) reloadPage();
          })
          .catch((error: unknown) => logQuietly('[Auth] Sign-out from another window failed:', error));
      });
      break;
    default:
      break;
  }
}

const channel = new SessionChannel(handleChannelMessage);
bindSessionRuntime({ store: useAuthStore, post: (message) => channel.post(message) });
bindRestoreChannel(channel);

installTokenHooks({
  getAccessToken: () => state().accessToken,
  getRefreshToken: () => state().refreshToken,
  async onTokenRefreshed(accessToken, refreshToken, user, assert) {
    const nextUser = isUserRecord(user) ? user : state().user;
    if (!nextUser) {
      // No account known yet (only a refresh token was stored): keep the pair, stay signed out.
      setState({ accessToken, refreshToken });
      await persistence.writeTokens(accessToken, refreshToken);
      return;
    }
    await applySession({ accessToken, refreshToken, user: nextUser }, { skipIfUnchanged: true, continuing: true, assert });
    assert();
    channel.post({ type: 'session-token-rotated', userId: nextUser.id, accessToken, refreshToken });
  },
  onAuthFailed() {
    const current = state();
    if (current.isAuthenticated || current.accessToken) {
      void state().logout();
    } else if (current.refreshToken) {
      // Only a dead refresh token was held (a partial stored session): drop it quietly.
      signOutLocally({ broadcast: false }).catch((error: unknown) => logQuietly('[Auth] Sign-out failed:', error));
    }
  },
});

/**
 * Starts the restore with its watchdog: if the restore has not finished after 4000 ms the store
 * is marked initialised anyway, so the start screen moves on.
 */
export function startSessionRestore(watchdogMs: number = RESTORE_WATCHDOG_MS): Promise<void> {
  const watchdog = setTimeout(() => {
    if (!state().isInitialized) {
      console.warn(`[Auth] Session restore still running after ${watchdogMs} ms — continuing without waiting`);
      setState({ isInitialized: true });
    }
  }, watchdogMs);
  return state()
    .initialize()
    .finally(() => clearTimeout(watchdog));
}

/**
 * Moves tokens found under an older storage layout into the session storage proper (never local
 * storage). The start-up restore reads after this write, so the moved session is picked up.
 */
export function persistLegacyTokens(accessToken: string, refreshToken: string, user?: UserRecord | string | null): Promise<void> {
  if (!accessToken || !refreshToken) return Promise.resolve();
  const text = typeof user === 'string' ? user : user ? userJson(user) : null;
  if (text !== null && parseStoredUser(text)) {
    return persistence.write({ accessToken, refreshToken, userJson: text });
  }
  return persistence.writeTokens(accessToken, refreshToken);
}

/** Closes the cross-window channel (teardown of a test page). */
export function stopSessionSync(): void {
  channel.close();
  revalidation.cancel();
}

installSessionDebugHook(() => selectSessionSummary(state()));
