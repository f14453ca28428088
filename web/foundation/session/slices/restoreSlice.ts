/**
 * The start-up restore: the stored session shown at once and validated behind it, another
 * window's session, or a refresh; an unreachable server leaves the session to be checked later.
 */
import { HttpStatusError } from '../../api/directRequest';
import { isAbortError } from '../../api/errors';
import { advanceSessionGeneration, captureSessionAssertion, type SessionAssertion } from '../../api/sessionGeneration';
import { refreshSession } from '../../api/tokenRefresh';
import { useConnectivityStore } from '../../connectivity/connectivityStore';
import { applySession } from '../applySession';
import { fetchMe } from '../authRequests';
import { reloadPage } from '../pageReload';
import { runSessionEffect } from '../sessionEffects';
import { logQuietly, persistence, revalidation, setState, state } from '../sessionRuntime';
import { signOutLocally } from '../signOut';
import { isUserRecord, type UserRecord } from '../types';

export interface RestoreSlice {
  /** The start-up restore has finished (or its watchdog gave up waiting). */
  isInitialized: boolean;
  initialize(): Promise<void>;
  retrySessionRestore(): Promise<void>;
}

/** Session requests to other windows go through this; the store binds it once the channel is open. */
export interface RestoreChannel {
  request(): Promise<{ accessToken: string; refreshToken: string; user: UserRecord } | null>;
}

let channel: RestoreChannel = { request: async () => null };

export function bindRestoreChannel(next: RestoreChannel): void {
  channel = next;
}

export function parseStoredUser(text: string): UserRecord | null {
  try {
    const parsed: unknown = JSON.parse(text);
    return isUserRecord(parsed) ? parsed : null;
  } catch {
    return null;
  }
}

function scheduleRevalidation(assert: SessionAssertion): void {
  revalidation.schedule(() => {
    void revalidate(assert);
  });
}

async function revalidate(assert: SessionAssertion): Promise<void> {
  try {
    assert();
    await validateStoredSession(assert);
  } catch (error) {
    logQuietly('[Auth] Session check failed:', error);
  }
}

// Coming back online is the moment an unvalidated session can be checked.
useConnectivityStore.subscribe((now, before) => {
  if (!now.isOnline || before.isOnline || !revalidation.pending) return;
  revalidation.cancel();
  void revalidate(captureSessionAssertion());
});

/**
 * Asks the server about the session in state. Only a refresh token the server rejects ends it;
 * an unreachable or failing server leaves it in place, unvalidated, to be checked again later.
 */
async function validateStoredSession(assert: SessionAssertion): Promise<void> {
  const { accessToken } = state();
  let expired = !accessToken;
  if (accessToken) {
    try {
      const fresh = await fetchMe(accessToken);
      assert();
      console.info('[Auth] Access token valid — session restored');
      revalidation.cancel();
      const current = state();
      if (current.accessToken && current.refreshToken) {
        await applySession(
          { accessToken: current.accessToken, refreshToken: current.refreshToken, user: fresh },
          { continuing: true, assert },
        );
      }
      return;
    } catch (error) {
      if (isAbortError(error)) throw error;
      if (error instanceof HttpStatusError && error.status === 401) {
        expired = true;
      } else {
        console.warn('[Auth] Network error during getMe — keeping the stored session until the server can validate it');
        scheduleRevalidation(assert);
        return;
      }
    }
  }
  if (expired) {
    console.info('[Auth] Access token expired — refreshing...');
    const refreshed = await refreshSession(assert);
    assert();
    if (refreshed) {
      console.info('[Auth] Refresh succeeded — session restored');
      revalidation.cancel();
      const user = state().user;
      if (user) runSessionEffect('sessionApplied', { user, accountChanged: false, restored: true });
      return;
    }
    console.warn('[Auth] Refresh did not complete — keeping the stored session until the server can be reached');
    scheduleRevalidation(assert);
  }
}

async function runRestore(): Promise<void> {
  try {
    const assert = advanceSessionGeneration();
    const stored = await persistence.read();
    assert();
    console.info('[Auth] initialize:', {
      hasAccessToken: stored.accessToken !== null,
      hasRefreshToken: stored.refreshToken !== null,
      hasUser: stored.userJson !== null,
    });

    if (!stored.accessToken || !stored.refreshToken || !stored.userJson) {
      const fromOtherWindow = await channel.request();
      assert();
      if (fromOtherWindow) {
        console.info('[Auth] Session restored from another tab');
        await applySession(fromOtherWindow, { skipIfUnchanged: true });
        return;
      }
      if (stored.refreshToken) setState({ refreshToken: stored.refreshToken });
      // Without a refresh token this signs out, which only tells the stores to reset.
      const refreshed = await refreshSession(assert);
      assert();
      if (refreshed && state().isAuthenticated) {
        console.info('[Auth] Refresh succeeded — session restored');
        return;
      }
      console.info('[Auth] No stored tokens → showing login');
      setState({ isInitialized: true, ...(state().isAuthenticated ? {} : { refreshToken: null, accessToken: null }) });
      return;
    }

    const user = parseStoredUser(stored.userJson);
    if (!user) {
      console.warn('[Auth] Corrupted user cache → clearing session');
      if (await signOutLocally({ broadcast: false, storedSessionFound: true })) reloadPage();
      return;
    }

    // Show the signed-in application at once; the tokens are validated behind it.
    setState({
      user,
      accessToken: stored.accessToken,
      refreshToken: stored.refreshToken,
      isAuthenticated: true,
      isInitialized: true,
      isLoading: false,
      error: null,
    });
    runSessionEffect('sessionApplied', { user, accountChanged: true, restored: true });
    await validateStoredSession(assert);
  } catch (error) {
    if (isAbortError(error)) return;
    console.error('[Auth] Session restore failed:', error);
    setState({ isInitialized: true });
  }
}

let restoreRun: Promise<void> | null = null;

export function restoreSlice(): Omit<RestoreSlice, 'isInitialized'> {
  return {
    initialize() {
      restoreRun ??= runRestore();
      return restoreRun;
    },

    retrySessionRestore() {
      restoreRun = null;
      return state().initialize();
    },
  };
}
