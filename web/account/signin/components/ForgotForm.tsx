/** The password-reset form; after a successful request it gives way to a short confirmation. */
import { Loader2, MailCheck } from 'lucide-react';
import { useState, type FormEvent } from 'react';
import { useTranslation } from '../../../foundation/i18n/useTranslation';
import { useAuthStore } from '../../../foundation/session/authStore';
import { canSubmitForgot } from '../logic/formValidation';
import { inputClass, labelClass, primaryButtonClass, secondaryButtonClass } from './styles';
import { Button } from '../../../ui/Button';

export function ForgotForm({ initialEmail, onBack }: { initialEmail: string; onBack: () => void }) {
  const t = useTranslation();
  const isLoading = useAuthStore((s) => s.isLoading);
  const [email, setEmail] = useState(initialEmail);
  const [sent, setSent] = useState(false);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!canSubmitForgot(email, useAuthStore.getState().isLoading)) return;
    if (await useAuthStore.getState().forgotPassword(email.trim())) setSent(true);
  };

  if (sent) {
    return (
      <div className="flex flex-col items-center gap-4 text-center" data-testid="reset-sent">
        <div className="flex h-11 w-11 items-center justify-center rounded-full border border-emerald-500/30 bg-emerald-500/10 text-emerald-300">
          <MailCheck className="h-5 w-5" aria-hidden />
        </div>
        <p className="text-sm text-ink">{t('signin.actions.resetSent')}</p>
        <Button variant="bare" onClick={onBack} className={secondaryButtonClass}>
          {t('signin.actions.backToSignIn')}
        </Button>
      </div>
    );
  }

  return (
    <form onSubmit={(e) => void submit(e)} noValidate data-form="forgot" className="flex flex-col gap-3.5">
      <label className={labelClass} htmlFor="forgot-email">
        {t('signin.fields.email')}
        <input
          id="forgot-email"
          type="email"
          name="email"
          autoComplete="email"
          value={email}
          onChange={(e) => {
            setEmail(e.target.value);
            if (useAuthStore.getState().error) useAuthStore.getState().clearError();
          }}
          className={inputClass}
        />
      </label>
      <Button variant="bare" type="submit" disabled={!canSubmitForgot(email, isLoading)} className={primaryButtonClass}>
        {isLoading && <Loader2 className="h-4 w-4 animate-spin" aria-hidden />}
        {t('signin.actions.sendReset')}
      </Button>
    </form>
  );
}
