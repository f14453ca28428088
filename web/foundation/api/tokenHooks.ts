/**
 * The session store plugs its tokens and callbacks in here once at load; the API layer never
 * stores tokens itself. Until then the getters answer null and the callbacks do nothing.
 */
import type { SessionAssertion } from './sessionGeneration';

export interface TokenHooks {
  getAccessToken(): string | null;
  getRefreshToken(): string | null;
  /** Persists and publishes a refreshed pair; `user` is the server's record when it sent one. */
  onTokenRefreshed(accessToken: string, refreshToken: string, user: unknown, assert: SessionAssertion): Promise<void>;
  /** Signs the user out after the server rejected the session for good. */
  onAuthFailed(): void;
}

const NO_HOOKS: TokenHooks = {
  getAccessToken: () => null,
  getRefreshToken: () => null,
  onTokenRefreshed: async () => {},
  onAuthFailed: () => {},
};

let hooks: TokenHooks = NO_HOOKS;

export function installTokenHooks(next: TokenHooks): void {
  hooks = next;
}

export function tokenHooks(): TokenHooks {
  return hooks;
}
