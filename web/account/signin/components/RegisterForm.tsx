/** The registration form: optional name, e-mail, password and its confirmation. */
import { Loader2 } from 'lucide-react';
import { useState, type FormEvent } from 'react';
import { useTranslation } from '../../../foundation/i18n/useTranslation';
import { useAuthStore } from '../../../foundation/session/authStore';
import { Button, FieldMessage, describedBy } from '../../../ui';
import { canSubmitRegister, registerMessages, registrationName, type RegisterFields, type Touched } from '../logic/formValidation';
import { EmailField } from './EmailField';
import { PasswordInput } from './PasswordInput';
import { fieldHintClass, fieldMessageClass, inputClass, labelClass, primaryButtonClass } from './styles';

const EMPTY: RegisterFields = { name: '', email: '', password: '', confirm: '' };

export function RegisterForm({ idPrefix }: { idPrefix: string }) {
  const t = useTranslation();
  const isLoading = useAuthStore((s) => s.isLoading);
  const [fields, setFields] = useState<RegisterFields>(EMPTY);
  const [touched, setTouched] = useState<Touched>({});
  const messages = registerMessages(fields, touched);

  const edit = (patch: Partial<RegisterFields>) => {
    setFields((f) => ({ ...f, ...patch }));
    if (useAuthStore.getState().error) useAuthStore.getState().clearError();
  };
  const touch = (field: keyof Touched) => setTouched((s) => ({ ...s, [field]: true }));

  const submit = (event: FormEvent) => {
    event.preventDefault();
    setTouched({ email: true, password: true, confirm: true });
    if (!canSubmitRegister(fields, useAuthStore.getState().isLoading)) return;
    void useAuthStore.getState().register(fields.email.trim(), fields.password, registrationName(fields.name));
  };

  return (
    <form onSubmit={submit} noValidate data-form="register" className="flex flex-col gap-3.5">
      <label className={labelClass} htmlFor={`${idPrefix}-name`}>
        {t('signin.fields.name')}
        <input
          id={`${idPrefix}-name`}
          name="name"
          autoComplete="name"
          value={fields.name}
          onChange={(e) => edit({ name: e.target.value })}
          className={inputClass}
        />
      </label>
      <EmailField
        id={`${idPrefix}-email`}
        value={fields.email}
        message={messages.email}
        onChange={(value) => edit({ email: value })}
        onBlur={() => touch('email')}
      />
      <div className={labelClass}>
        <label htmlFor={`${idPrefix}-password`}>{t('signin.fields.password')}</label>
        <PasswordInput
          id={`${idPrefix}-password`}
          name="password"
          autoComplete="new-password"
          value={fields.password}
          aria-invalid={messages.password !== null}
          aria-describedby={describedBy(messages.password ? `${idPrefix}-password-message` : `${idPrefix}-password-hint`)}
          onChange={(e) => edit({ password: e.target.value })}
          onBlur={() => touch('password')}
        />
        <FieldMessage id={`${idPrefix}-password-message`} message={messages.password && t(`signin.messages.${messages.password}`)} className={fieldMessageClass} />
        {!messages.password && (
          <span id={`${idPrefix}-password-hint`} className={fieldHintClass}>
            {t('signin.fields.minHint')}
          </span>
        )}
      </div>
      <div className={labelClass}>
        <label htmlFor={`${idPrefix}-confirm`}>{t('signin.fields.confirm')}</label>
        <PasswordInput
          id={`${idPrefix}-confirm`}
          name="confirm"
          autoComplete="new-password"
          value={fields.confirm}
          aria-invalid={messages.confirm !== null}
          aria-describedby={describedBy(messages.confirm && `${idPrefix}-confirm-message`)}
          onChange={(e) => edit({ confirm: e.target.value })}
          onBlur={() => touch('confirm')}
        />
        <FieldMessage id={`${idPrefix}-confirm-message`} message={messages.confirm && t(`signin.messages.${messages.confirm}`)} className={fieldMessageClass} />
      </div>
      <Button variant="bare" type="submit" disabled={!canSubmitRegister(fields, isLoading)} className={`${primaryButtonClass} mt-1`}>
        {isLoading && <Loader2 className="h-4 w-4 animate-spin" aria-hidden />}
        {t('signin.actions.createAccount')}
      </Button>
    </form>
  );
}
