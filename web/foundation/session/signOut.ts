/** Signing out: the local clearing every sign-out does, and the full logout with the server. */
import { dispatchAuthLogout } from '../api/authEvents';
import { delay } from '../api/delay';
import { advanceSessionGeneration, finishHandOver } from '../api/sessionGeneration';
import { clearErrorReportingUser } from '../errorReporting/errorReporting';
import { ACCOUNT_LOCAL_KEYS } from '../storage/keys';
import { readString, removeKey } from '../storage/storage';
import { sendLogout } from './authRequests';
import { reloadPage } from './pageReload';
import { runSessionEffect } from './sessionEffects';
import { channel, logQuietly, persistence, revalidation, setState, state } from './sessionRuntime';

export const LOGOUT_WAIT_MS = 1500;

export interface SignOutOptions {
  broadcast: boolean;
  /** Leave the stored session in place (a new one is about to overwrite it). */
  keepStored?: boolean;
  /** A stored session was found even though none is in state (it counts as something cleared). */
  storedSessionFound?: boolean;
}

/** The local part of every sign-out. Resolves true when anything was signed out or cleared. */
export async function signOutLocally(options: SignOutOptions): Promise<boolean> {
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

export async function logout(): Promise<void> {
  const { accessToken, refreshToken } = state();
  const request =
    accessToken && refreshToken ? sendLogout(accessToken, refreshToken).catch(() => {}) : null;
  await signOutLocally({ broadcast: true });
  // The server is told, but a server that cannot be reached never holds up the sign-out for long.
  if (request) await Promise.race([request, delay(LOGOUT_WAIT_MS)]);
  reloadPage();
}
