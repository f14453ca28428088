/** The e-mail and password sign-in form. */
import { Loader2 } from 'lucide-react';
import { useState, type FormEvent } from 'react';
import { useTranslation } from '../../../foundation/i18n/useTranslation';
import { useAuthStore } from '../../../foundation/session/authStore';
import { Button, FieldMessage, describedBy } from '../../../ui';
import { canSubmitLogin, loginMessages, type Touched } from '../logic/formValidation';
import { EmailField } from './EmailField';
import { PasswordInput } from './PasswordInput';
import { fieldMessageClass, labelClass, primaryButtonClass } from './styles';

export interface LoginFormProps {
  /** The dialog's compact form has no password-reset link. */
  onForgotPassword?: (email: string) => void;
  idPrefix: string;
}

export function LoginForm({ onForgotPassword, idPrefix }: LoginFormProps) {
  const t = useTranslation();
  const isLoading = useAuthStore((s) => s.isLoading);
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [touched, setTouched] = useState<Touched>({});
  const messages = loginMessages({ email, password }, touched);

  const edit = (apply: () => void) => {
    apply();
    if (useAuthStore.getState().error) useAuthStore.getState().clearError();
  };

  const submit = (event: FormEvent) => {
    event.preventDefault();
    setTouched({ email: true, password: true });
    if (!canSubmitLogin({ email, password }, useAuthStore.getState().isLoading)) return;
    void useAuthStore.getState().login(email.trim(), password);
  };

  return (
    <form onSubmit={submit} noValidate data-form="login" className="flex flex-col gap-3.5">
      <EmailField
        id={`${idPrefix}-email`}
        value={email}
        message={messages.email}
        onChange={(value) => edit(() => setEmail(value))}
        onBlur={() => setTouched((s) => ({ ...s, email: true }))}
      />
      <div className={labelClass}>
        <div className="flex items-center justify-between">
          <label htmlFor={`${idPrefix}-password`}>{t('signin.fields.password')}</label>
          {onForgotPassword && (
            <Button variant="bare" onClick={() => onForgotPassword(email)} className="text-[11px] text-subtle transition hover:text-ink">
              {t('signin.actions.forgotPassword')}
            </Button>
          )}
        </div>
        <PasswordInput
          id={`${idPrefix}-password`}
          name="password"
          autoComplete="current-password"
          value={password}
          aria-invalid={messages.password !== null}
          aria-describedby={describedBy(messages.password && `${idPrefix}-password-message`)}
          onChange={(e) => edit(() => setPassword(e.target.value))}
          onBlur={() => setTouched((s) => ({ ...s, password: true }))}
        />
        <FieldMessage id={`${idPrefix}-password-message`} message={messages.password && t(`signin.messages.${messages.password}`)} className={fieldMessageClass} />
      </div>
      <Button variant="bare" type="submit" disabled={!canSubmitLogin({ email, password }, isLoading)} className={`${primaryButtonClass} mt-1`}>
        {isLoading && <Loader2 className="h-4 w-4 animate-spin" aria-hidden />}
        {t('signin.actions.signIn')}
      </Button>
    </form>
  );
}

