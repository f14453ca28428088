/** The e-mail field of the sign-in forms, with its message below once it applies. */
import { useTranslation } from '../../../foundation/i18n/useTranslation';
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
        onChange={(e) => onChange(e.target.value)}
        onBlur={onBlur}
        className={inputClass}
      />
      {message && <span className={fieldMessageClass}>{t(`signin.messages.${message}`)}</span>}
    </div>
  );
}
