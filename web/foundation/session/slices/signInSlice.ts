/** Signing in: the e-mail, Apple and Google calls, the password reset, and sessions handed over. */
import { analytics } from '../../analytics/facade';
import { AUTH_SUCCEEDED_EVENT } from '../../api/authEvents';
import { isAbortError } from '../../api/errors';
import { advanceSessionGeneration } from '../../api/sessionGeneration';
import { sendPageEvent } from '../../events/pageEvents';
import { applySession } from '../applySession';
import { appleSignInErrorMessage, signInErrorMessage } from '../authErrors';
import { postApple, postForgotPassword, postGoogle, postLogin, postRegister, type ApplePayload, type SignInReply } from '../authRequests';
import { setState, state } from '../sessionRuntime';
import { isUserRecord, type UserRecord } from '../types';

export type SignInMethod = 'email' | 'apple' | 'google';

export interface SignInSlice {
  /** A sign-in call is running. */
  isLoading: boolean;
  /** User-facing message of the last failed sign-in call. */
  error: string | null;
  /** Sign-in calls resolve true on success; a failure sets `error` and resolves false. */
  login(email: string, password: string): Promise<boolean>;
  register(email: string, password: string, name?: string): Promise<boolean>;
  loginWithApple(payload: ApplePayload): Promise<boolean>;
  loginWithGoogle(idToken: string): Promise<boolean>;
  forgotPassword(email: string): Promise<boolean>;
  setTokens(accessToken: string, refreshToken: string, user: UserRecord): Promise<void>;
  clearError(): void;
}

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

export function signInSlice(): Omit<SignInSlice, 'isLoading' | 'error'> {
  return {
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

    clearError() {
      setState({ error: null });
    },
  };
}
