import { closeAuthModal, openAuthModal } from '../signin/dialogEvents';

/** Which action box the stand-alone deletion page shows. */
export type ActionBox = 'checking' | 'signed-out' | 'signed-in' | 'deleted';

export type DeletionProgress = 'none' | 'running' | 'done';

export function actionBoxFor(session: { isInitialized: boolean; isAuthenticated: boolean }, deletion: DeletionProgress): ActionBox {
  if (deletion === 'done') return 'deleted';
  // The deletion signs the session out before it reports success: keep its box until then.
  if (session.isAuthenticated || deletion === 'running') return 'signed-in';
  return session.isInitialized ? 'signed-out' : 'checking';
}

/** The sign-in dialog, which the application root hosts, opened at its login form. */
export function openSignInDialog(): void {
  openAuthModal('login');
}

export function closeSignInDialog(): void {
  closeAuthModal();
}
