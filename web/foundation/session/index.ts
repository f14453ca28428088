export {
  useAuthStore,
  startSessionRestore,
  persistLegacyTokens,
  AUTH_SUCCEEDED_EVENT,
  RESTORE_WATCHDOG_MS,
  type AuthState,
  type SignInMethod,
  type ApplePayload,
} from './authStore';
export { registerSessionEffects, type SessionEffectHandlers, type SessionAppliedInfo } from './sessionEffects';
export { SESSION_CHANNEL_NAME, type SessionMessage } from './sessionMessages';
export { isUserRecord, type UserRecord, type SessionData } from './types';
export { signInErrorMessage, appleSignInErrorMessage, AUTH_ERROR_TEXTS } from './authErrors';
export { AUTH_LOGOUT_EVENT } from '../api/authEvents';
