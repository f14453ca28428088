/** The sign-in dialog itself: 440 px wide, compact forms and the same provider buttons. */
import { X } from 'lucide-react';
import { useTranslation } from '../../../foundation/i18n/useTranslation';
import { useAuthStore } from '../../../foundation/session/authStore';
import { Button, Dialog, DialogTitle, IconButton } from '../../../ui';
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

  const switchTo = (next: DialogMode) => {
    useAuthStore.getState().clearError();
    onModeChange(next);
  };

  return (
    <Dialog
      onClose={onClose}
      backdropClassName="bg-black/70 backdrop-blur-sm"
      data-testid="auth-dialog"
      data-mode={mode}
      className="relative flex w-[440px] max-w-[92vw] flex-col gap-5 overflow-y-auto rounded-2xl border border-edge bg-panel p-6 shadow-2xl shadow-black/60"
      style={{ maxHeight: '90vh' }}
    >
        <IconButton
          label={t('signin.dialog.close')}
          icon={X}
          onClick={onClose}
          noTitle
          className="absolute right-3 top-3 h-8 w-8 rounded-lg text-muted transition hover:bg-zinc-800 hover:text-ink"
        />
        <DialogTitle className="pr-8 text-lg font-semibold tracking-tight">
          {t(mode === 'login' ? 'signin.dialog.loginTitle' : 'signin.dialog.registerTitle')}
        </DialogTitle>
        <AuthErrorNote />
        <ProviderButtons mode={mode} />
        <Divider />
        {mode === 'login' ? <LoginForm idPrefix="dialog-login" key="login" /> : <RegisterForm idPrefix="dialog-register" key="register" />}
        <p className="text-center text-xs text-muted">
          {mode === 'login' ? t('signin.actions.noAccount') : t('signin.actions.haveAccount')}{' '}
          <Button variant="bare" onClick={() => switchTo(mode === 'login' ? 'register' : 'login')} className={linkButtonClass}>
            {mode === 'login' ? t('signin.actions.createOne') : t('signin.actions.signInInstead')}
          </Button>
        </p>
    </Dialog>
  );
}
