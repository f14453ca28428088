/** The sign-in dialog itself: 440 px wide, compact forms and the same provider buttons. */
import { X } from 'lucide-react';
import { useEffect } from 'react';
import { useTranslation } from '../../../foundation/i18n/useTranslation';
import { useAuthStore } from '../../../foundation/session/authStore';
import type { DialogMode } from '../dialogEvents';
import { AuthErrorNote } from './AuthErrorNote';
import { Divider } from './Divider';
import { LoginForm } from './LoginForm';
import { ProviderButtons } from './ProviderButtons';
import { RegisterForm } from './RegisterForm';
import { linkButtonClass } from './styles';

export interface AuthDialogProps {
  mode: DialogMode;
  onModeChange: (mode: DialogMode) => void;
  onClose: () => void;
}

export default function AuthDialog({ mode, onModeChange, onClose }: AuthDialogProps) {
  const t = useTranslation();

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);

  const switchTo = (next: DialogMode) => {
    useAuthStore.getState().clearError();
    onModeChange(next);
  };

  return (
    <div className="fixed inset-0 z-[70] flex items-center justify-center bg-black/70 p-4 backdrop-blur-sm" onMouseDown={(e) => e.target === e.currentTarget && onClose()}>
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="auth-dialog-title"
        data-testid="auth-dialog"
        data-mode={mode}
        className="relative flex w-[440px] max-w-[92vw] flex-col gap-5 overflow-y-auto rounded-2xl border border-edge bg-panel p-6 shadow-2xl shadow-black/60"
        style={{ maxHeight: '90vh' }}
      >
        <button
          type="button"
          onClick={onClose}
          aria-label={t('signin.dialog.close')}
          className="absolute right-3 top-3 flex h-8 w-8 items-center justify-center rounded-lg text-muted transition hover:bg-zinc-800 hover:text-ink"
        >
          <X className="h-4 w-4" aria-hidden />
        </button>
        <h2 id="auth-dialog-title" className="pr-8 text-lg font-semibold tracking-tight">
          {t(mode === 'login' ? 'signin.dialog.loginTitle' : 'signin.dialog.registerTitle')}
        </h2>
        <AuthErrorNote />
        <ProviderButtons mode={mode} />
        <Divider />
        {mode === 'login' ? <LoginForm idPrefix="dialog-login" key="login" /> : <RegisterForm idPrefix="dialog-register" key="register" />}
        <p className="text-center text-xs text-muted">
          {mode === 'login' ? t('signin.actions.noAccount') : t('signin.actions.haveAccount')}{' '}
          <button type="button" onClick={() => switchTo(mode === 'login' ? 'register' : 'login')} className={linkButtonClass}>
            {mode === 'login' ? t('signin.actions.createOne') : t('signin.actions.signInInstead')}
          </button>
        </p>
      </div>
    </div>
  );
}
