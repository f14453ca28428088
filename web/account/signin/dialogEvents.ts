/** The in-page events that open and close the sign-in dialog, and what their detail asks for. */
import { sendPageEvent, type PageEventName } from '../../foundation/events/pageEvents';

export const OPEN_AUTH_MODAL_EVENT = 'open-auth-modal' satisfies PageEventName;
export const CLOSE_AUTH_MODAL_EVENT = 'close-auth-modal' satisfies PageEventName;

export type DialogMode = 'login' | 'register';

/** "login" opens the login form; anything else, or no detail, the registration form. */
export function dialogModeOf(event: Event): DialogMode {
  const detail = (event as CustomEvent<unknown>).detail;
  const mode = detail && typeof detail === 'object' ? (detail as { mode?: unknown }).mode : undefined;
  return mode === 'login' ? 'login' : 'register';
}

/** Asks the dialog host to open (for other features). */
export function openAuthModal(mode: DialogMode = 'register'): void {
  sendPageEvent(OPEN_AUTH_MODAL_EVENT, { mode });
}

export function closeAuthModal(): void {
  sendPageEvent(CLOSE_AUTH_MODAL_EVENT);
}
