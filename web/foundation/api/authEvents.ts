/** In-page events of the session. */
export const AUTH_LOGOUT_EVENT = 'vask:auth-logout';
export const AUTH_SUCCEEDED_EVENT = 'vask:auth-succeeded';

/** Every per-account store resets itself on "vask:auth-logout"; then the session store signs out. */
export function dispatchAuthLogout(): void {
  if (typeof window !== 'undefined') window.dispatchEvent(new Event(AUTH_LOGOUT_EVENT));
}
