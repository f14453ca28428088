/** Reading the session store from components and other stores. */
import type { AuthState } from './authStore';

export function selectUserId(state: AuthState): string | null {
  return state.user?.id ?? null;
}

/** What may be shown about the session without showing a token. */
export function selectSessionSummary(state: AuthState): { isAuthenticated: boolean; isInitialized: boolean; userId: string | null; hasTokens: boolean } {
  const { isAuthenticated, isInitialized, accessToken, refreshToken } = state;
  return { isAuthenticated, isInitialized, userId: selectUserId(state), hasTokens: Boolean(accessToken && refreshToken) };
}
