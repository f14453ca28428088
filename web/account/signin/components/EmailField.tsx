/** The e-mail field of the sign-in forms, with its message below once it applies. */
import { useTranslation } from '../../../foundation/i18n/useTranslation';
import { FieldMessage as Message, describedBy } from '../../../ui';
import type { FieldMessage } from '../logic/formValidation';
import { fieldMessageClass, inputClass, labelClass } from './styles';

export interface EmailFieldProps {
  id: string;
  value: string;
  message: FieldMessage | null;
  onChange: (value: string) => void;
  onBlur: () => void;
}

export function EmailField({ id, value, message, onChange, onBlur }: EmailFieldProps) {
  const t = useTranslation();
  return (
    <div className={labelClass}>
      <label htmlFor={id}>{t('signin.fields.email')}</label>
      <input
        id={id}
        type="email"
        name="email"
        autoComplete="email"
        value={value}
        aria-invalid={message !== null}
        aria-describedby={describedBy(message && `${id}-message`)}
        onChange={(e) => onChange(e.target.value)}
        onBlur={onBlur}
        className={inputClass}
      />
      <Message id={`${id}-message`} message={message && t(`signin.messages.${message}`)} className={fieldMessageClass} />
    </div>
  );
}
