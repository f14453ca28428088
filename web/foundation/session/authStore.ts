/**
 * The session store: the one owner of who is signed in. It persists the session, restores and
 * validates it at start, applies sessions handed over by the sign-in flows and the token refresh,
 * keeps every window on the same session, and signs out with the clearing of per-account data.
 *
 * Wired at load: the API client reads the tokens through the hooks installed here, and the
 * cross-window channel starts listening.
 */
import { create } from 'zustand';
import { analytics } from '../analytics/facade';
import { AUTH_SUCCEEDED_EVENT, dispatchAuthLogout } from '../api/authEvents';
import { sendPageEvent } from '../events/pageEvents';
import { delay } from '../api/delay';
import { HttpStatusError } from '../api/directRequest';
import { isAbortError } from '../api/errors';
import {
  advanceSessionGeneration,
  captureSessionAssertion,
  finishHandOver,
  isHandOverPending,
  type SessionAssertion,
} from '../api/sessionGeneration';
import { installTokenHooks } from '../api/tokenHooks';
import { refreshSession } from '../api/tokenRefresh';
import { useConnectivityStore } from '../connectivity/connectivityStore';
import { clearErrorReportingUser } from '../errorReporting/errorReporting';
import { invoke, isInShell } from '../shell/bridge';
import { ACCOUNT_LOCAL_KEYS, SESSION_KEYS } from '../storage/keys';
import { readString, removeKey, writeString } from '../storage/storage';
import { appleSignInErrorMessage, signInErrorMessage } from './authErrors';
import { NOT_AUTHENTICATED_MESSAGE } from './bearerRequest';
import { installSessionDebugHook } from './debugHook';
import {
  deleteMe,
  fetchMe,
  postEmail,
  postApple,
  postForgotPassword,
  postGoogle,
  postLogin,
  postRegister,
  sendLogout,
  type ApplePayload,
  type SignInReply,
} from './authRequests';
import { reloadPage } from './pageReload';
import { RevalidationTimer } from './revalidation';
import { SessionChannel } from './sessionChannel';
import { runSessionEffect } from './sessionEffects';
import type { SessionMessage } from './sessionMessages';
import { SessionPersistence } from './sessionPersistence';
import { ShellSessionStore } from './shellStore';
import { isUserRecord, type SessionData, type UserRecord } from './types';

export { AUTH_SUCCEEDED_EVENT } from '../api/authEvents';
export type { UserRecord } from './types';
export type { ApplePayload } from './authRequests';

export const LOGOUT_WAIT_MS = 1500;
export const RESTORE_WATCHDOG_MS = 4000;

export type SignInMethod = 'email' | 'apple' | 'google';

export interface AuthState {
  user: UserRecord | null;
  accessToken: string | null;
  refreshToken: string | null;
  isAuthenticated: boolean;
  /** A sign-in call is running. */
  isLoading: boolean;
  /** User-facing message of the last failed sign-in call. */
  error: string | null;
  /** The start-up restore has finished (or its watchdog gave up waiting). */
  isInitialized: boolean;

  initialize(): Promise<void>;
  retrySessionRestore(): Promise<void>;
  /** Sign-in calls resolve true on success; a failure sets `error` and resolves false. */
  login(email: string, password: string): Promise<boolean>;
  register(email: string, password: string, name?: string): Promise<boolean>;
  loginWithApple(payload: ApplePayload): Promise<boolean>;
  loginWithGoogle(idToken: string): Promise<boolean>;
  forgotPassword(email: string): Promise<boolean>;
  setTokens(accessToken: string, refreshToken: string, user: UserRecord): Promise<void>;
  refetchMe(): Promise<void>;
  logout(): Promise<void>;
  deleteAccount(): Promise<void>;
  /**
   * Adds an e-mail address to the account (one created without one). The server's answer is merged
   * into `user` and the profile read again. Fails with the server's status (409: the address
   * belongs to another account).
   */
  addEmail(email: string): Promise<void>;
  clearError(): void;
}

// ---------------------------------------------------------------------------------------------
// Wiring

const persistence = new SessionPersistence(isInShell() ? new ShellSessionStore((command, args) => invoke(command, args)) : null);
const revalidation = new RevalidationTimer();

function state(): AuthState {
  return useAuthStore.getState();
}

function setState(partial: Partial<AuthState>): void {
  useAuthStore.setState(partial);
}

function logQuietly(context: string, error: unknown): void {
  if (isAbortError(error)) return;
  console.error(context, error);
}

function userJson(user: UserRecord): string {
  return JSON.stringify(user);
}

// ---------------------------------------------------------------------------------------------
// Sign-out

interface SignOutOptions {
  broadcast: boolean;
  /** Leave the stored session in place (a new one is about to overwrite it). */
  keepStored?: boolean;
  /** A stored session was found even though none is in state (it counts as something cleared). */
  storedSessionFound?: boolean;
}

/** The local part of every sign-out. Resolves true when anything was signed out or cleared. */
async function signOutLocally(options: SignOutOptions): Promise<boolean> {
  const before = state();
  const hadSession =
    before.isAuthenticated || before.user !== null || before.accessToken !== null || before.refreshToken !== null;
  revalidation.cancel();

  clearErrorReportingUser();
  let clearedKeys = false;
  for (const key of ACCOUNT_LOCAL_KEYS) {
    if (readString(key) !== null) clearedKeys = true;
    removeKey(key);
  }
  dispatchAuthLogout();

  const assert = advanceSessionGeneration({ handOver: true });
  try {
    if (!options.keepStored) await persistence.clear(assert);
  } catch (error) {
    logQuietly('[Auth] Could not clear the stored session:', error);
  } finally {
    finishHandOver();
  }
  setState({
    user: null,
    accessToken: null,
    refreshToken: null,
    isAuthenticated: false,
    isLoading: false,
    error: null,
    isInitialized: true,
  });
  if (options.broadcast) channel.post({ type: 'session-cleared' });
  runSessionEffect('signedOut');
  return hadSession || clearedKeys || options.storedSessionFound === true;
}

let loggingOut: Promise<void> | null = null;

async function logout(): Promise<void> {
  const { accessToken, refreshToken } = state();
  const request =
    accessToken && refreshToken ? sendLogout(accessToken, refreshToken).catch(() => {}) : null;
  await signOutLocally({ broadcast: true });
  // The server is told, but a server that cannot be reached never holds up the sign-out for long.
  if (request) await Promise.race([request, delay(LOGOUT_WAIT_MS)]);
  reloadPage();
}

// ---------------------------------------------------------------------------------------------
// Applying a session

interface ApplyOptions {
  /** Do nothing when this exact session (same tokens, same user id and role) is already held. */
  skipIfUnchanged?: boolean;
  /** Tell the other windows ("session-updated"). */
  broadcast?: boolean;
  /** The same session goes on (token refresh, profile re-read): no new generation. */
  continuing?: boolean;
  /** The caller's assertion, for a continuing session. */
  assert?: SessionAssertion;
}

let applyTail: Promise<unknown> = Promise.resolve();

/** Applies run one after another, so two hand-overs of one session never interleave. */
function serialApply<T>(task: () => Promise<T>): Promise<T> {
  const run = applyTail.then(task, task);
  applyTail = run.catch(() => {});
  return run;
}

function holdsSession(session: SessionData): boolean {
  const current = state();
  return (
    current.isAuthenticated &&
    current.accessToken === session.accessToken &&
    current.refreshToken === session.refreshToken &&
    current.user?.id === session.user.id &&
    current.user?.role === session.user.role
  );
}

/** Resolves true when the session was applied, false when it was already held. */
function applySession(session: SessionData, options: ApplyOptions = {}): Promise<boolean> {
  return serialApply(async () => {
    if (options.skipIfUnchanged && holdsSession(session)) return false;
    const previous = state().user;
    const switching = previous !== null && previous.id !== session.user.id;
    if (switching) {
      // Another account arrives: the previous one is signed out first, so its per-account data
      // and caches are gone before anything of the new account is written.
      console.info('[Auth] Signed-in account changed — clearing the previous account first');
      runSessionEffect('userChanged', previous.id, session.user);
      await signOutLocally({ broadcast: false, keepStored: true });
    }
    const beginning = previous === null || switching;
    const handOver = beginning && !options.continuing;
    let assert: SessionAssertion;
    if (handOver) {
      assert = advanceSessionGeneration({ handOver: true });
    } else {
      assert = options.assert ?? captureSessionAssertion();
      assert();
    }
    try {
      await persistence.write(
        { accessToken: session.accessToken, refreshToken: session.refreshToken, userJson: userJson(session.user) },
        assert,
      );
      assert();
    } finally {
      if (handOver) finishHandOver();
    }
    writeString(SESSION_KEYS.authSettledAt, String(Date.now()), 'session');
    setState({
      user: session.user,
      accessToken: session.accessToken,
      refreshToken: session.refreshToken,
      isAuthenticated: true,
      isLoading: false,
      error: null,
      isInitialized: true,
    });
    runSessionEffect('sessionApplied', { user: session.user, accountChanged: beginning, restored: false });
    if (options.broadcast) channel.post({ type: 'session-updated', ...session });
    return true;
  });
}

// ---------------------------------------------------------------------------------------------
// Sign-in calls

function emitAuthSucceeded(): void {
  sendPageEvent(AUTH_SUCCEEDED_EVENT);
}

async function signInCall(
  method: SignInMethod,
  analyticsMethod: string,
  request: () => Promise<SignInReply>,
  messageFor: (error: unknown) => string,
  isRegistration = false,
): Promise<boolean> {
  const assert = advanceSessionGeneration();
  setState({ isLoading: true, error: null });
  try {
    const reply = await request();
    assert();
    const { accessToken, refreshToken, user } = reply;
    await applySession({ accessToken, refreshToken, user });
    emitAuthSucceeded();
    analytics.track('auth_succeeded', { method });
    if (isRegistration || reply.isNewUser === true) analytics.track('registration_completed', { method });
    return true;
  } catch (error) {
    if (isAbortError(error)) {
      // Another sign-in or a sign-out took over meanwhile; it owns the state now.
      if (state().isLoading) setState({ isLoading: false });
      return false;
    }
    const reason = messageFor(error);
    analytics.track('auth_failed', { method: analyticsMethod, reason });
    setState({ isLoading: false, error: reason });
    return false;
  }
}

// ---------------------------------------------------------------------------------------------
// Start-up restore

function parseStoredUser(text: string): UserRecord | null {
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

  initialize() {
    restoreRun ??= runRestore();
    return restoreRun;
  },

  retrySessionRestore() {
    restoreRun = null;
    return state().initialize();
  },

  login(email, password) {
    return signInCall('email', 'email', () => postLogin(email, password), signInErrorMessage);
  },

  register(email, password, name) {
    return signInCall('email', 'email_register', () => postRegister(email, password, name), signInErrorMessage, true);
  },

  loginWithApple(payload) {
    return signInCall('apple', 'apple', () => postApple(payload), appleSignInErrorMessage);
  },

  loginWithGoogle(idToken) {
    return signInCall('google', 'google', () => postGoogle(idToken), signInErrorMessage);
  },

  async forgotPassword(email) {
    setState({ isLoading: true, error: null });
    try {
      await postForgotPassword(email);
      setState({ isLoading: false });
      return true;
    } catch (error) {
      setState({ isLoading: false, error: signInErrorMessage(error) });
      return false;
    }
  },

  async setTokens(accessToken, refreshToken, user) {
    if (!accessToken || !refreshToken || !isUserRecord(user)) throw new Error('setTokens needs two tokens and a user record');
    await applySession({ accessToken, refreshToken, user }, { broadcast: true });
    emitAuthSucceeded();
  },

  async refetchMe() {
    const { accessToken } = state();
    if (!accessToken) return;
    const assert = captureSessionAssertion();
    try {
      const user = await fetchMe(accessToken);
      assert();
      const current = state();
      if (current.accessToken && current.refreshToken) {
        await applySession({ accessToken: current.accessToken, refreshToken: current.refreshToken, user }, { continuing: true, assert });
      } else {
        setState({ user });
      }
    } catch {
      /* the profile stays as it was */
    }
  },

  logout() {
    loggingOut ??= logout().finally(() => {
      loggingOut = null;
    });
    return loggingOut;
  },

  async deleteAccount() {
    if (!state().accessToken) throw new Error(NOT_AUTHENTICATED_MESSAGE);
    // The session stays exactly as it is until the server confirms: a refused or failed deletion
    // must not cancel the account's work or sign anyone out. The sign-out below starts the new
    // generation.
    const assert = captureSessionAssertion();
    await deleteMe(assert);
    assert();
    await signOutLocally({ broadcast: true });
  },

  async addEmail(email) {
    if (!state().accessToken) throw new Error(NOT_AUTHENTICATED_MESSAGE);
    const assert = captureSessionAssertion();
    const fields = await postEmail(email, assert);
    assert();
    const current = state();
    if (current.user && (fields.id === undefined || fields.id === current.user.id)) {
      const merged = { ...current.user, ...fields, id: current.user.id };
      if (current.accessToken && current.refreshToken) {
        await applySession({ accessToken: current.accessToken, refreshToken: current.refreshToken, user: merged }, { continuing: true, assert });
      } else {
        setState({ user: merged });
      }
    }
    analytics.track('add_email_saved');
    await state().refetchMe();
  },

  clearError() {
    setState({ error: null });
  },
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

installSessionDebugHook(() => {
  const { isAuthenticated, isInitialized, user, accessToken, refreshToken } = state();
  return { isAuthenticated, isInitialized, userId: user?.id ?? null, hasTokens: Boolean(accessToken && refreshToken) };
});
