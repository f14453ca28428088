/**
 * The sign-in dialog's host: opened by "open-auth-modal", closed by "close-auth-modal", by a
 * successful sign-in ("vask:auth-succeeded"), by its close button and by Escape. Mounted once at
 * the root so every page can open it; the dialog's code loads when it first opens.
 */
import { Suspense, useCallback, useEffect, useState } from 'react';
import { analytics } from '../../../foundation/analytics';
import { AUTH_SUCCEEDED_EVENT } from '../../../foundation/api/authEvents';
import { lazyWithReload } from '../../../foundation/boot/lazyModule';
import { useAuthStore } from '../../../foundation/session/authStore';
import { CLOSE_AUTH_MODAL_EVENT, dialogModeOf, OPEN_AUTH_MODAL_EVENT, type DialogMode } from '../dialogEvents';

const AuthDialog = lazyWithReload(() => import('./AuthDialog'));

export function AuthDialogHost() {
  const [mode, setMode] = useState<DialogMode | null>(null);
  const close = useCallback(() => setMode(null), []);

  useEffect(() => {
    const open = (event: Event) => {
      const next = dialogModeOf(event);
      useAuthStore.getState().clearError();
      analytics.track('auth_modal_shown', { mode: next });
      setMode(next);
    };
    window.addEventListener(OPEN_AUTH_MODAL_EVENT, open);
    window.addEventListener(CLOSE_AUTH_MODAL_EVENT, close);
    window.addEventListener(AUTH_SUCCEEDED_EVENT, close);
    return () => {
      window.removeEventListener(OPEN_AUTH_MODAL_EVENT, open);
      window.removeEventListener(CLOSE_AUTH_MODAL_EVENT, close);
      window.removeEventListener(AUTH_SUCCEEDED_EVENT, close);
    };
  }, [close]);

  if (mode === null) return null;
  return (
    <Suspense fallback={null}>
      <AuthDialog mode={mode} onModeChange={setMode} onClose={close} />
    </Suspense>
  );
}
