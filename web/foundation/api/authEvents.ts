/** In-page events of the session. */
import { sendPageEvent, type PageEventName } from '../events/pageEvents';

export const AUTH_LOGOUT_EVENT = 'vask:auth-logout' satisfies PageEventName;
export const AUTH_SUCCEEDED_EVENT = 'vask:auth-succeeded' satisfies PageEventName;

/** Every per-account store resets itself on "vask:auth-logout"; then the session store signs out. */
export function dispatchAuthLogout(): void {
  sendPageEvent(AUTH_LOGOUT_EVENT);
}
