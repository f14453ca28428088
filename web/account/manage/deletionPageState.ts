/** Which action box the stand-alone deletion page shows. */
export type ActionBox = 'checking' | 'signed-out' | 'signed-in' | 'deleted';

export type DeletionProgress = 'none' | 'running' | 'done';

export function actionBoxFor(session: { isInitialized: boolean; isAuthenticated: boolean }, deletion: DeletionProgress): ActionBox {
  if (deletion === 'done') return 'deleted';
  // The deletion signs the session out before it reports success: keep its box until then.
  if (session.isAuthenticated || deletion === 'running') return 'signed-in';
  return session.isInitialized ? 'signed-out' : 'checking';
}

/** Events of the sign-in dialog, which the application root hosts. */
export const OPEN_AUTH_MODAL_EVENT = 'open-auth-modal';
export const CLOSE_AUTH_MODAL_EVENT = 'close-auth-modal';

export function openSignInDialog(): void {
  window.dispatchEvent(new CustomEvent(OPEN_AUTH_MODAL_EVENT, { detail: { mode: 'login' } }));
}

export function closeSignInDialog(): void {
  window.dispatchEvent(new Event(CLOSE_AUTH_MODAL_EVENT));
}
