/** A password field with a toggle that reveals what was typed. */
import { Eye, EyeOff } from 'lucide-react';
import { useState, type InputHTMLAttributes } from 'react';
import { useTranslation } from '../../../foundation/i18n/useTranslation';
import { inputClass } from './styles';
import { Button } from '../../../ui/Button';

export function PasswordInput(props: Omit<InputHTMLAttributes<HTMLInputElement>, 'type'>) {
  const t = useTranslation();
  const [visible, setVisible] = useState(false);
  return (
    <div className="relative">
      <input {...props} type={visible ? 'text' : 'password'} className={`${inputClass} pr-10`} />
      <Button
        variant="bare"
        onClick={() => setVisible((v) => !v)}
        aria-label={t(visible ? 'signin.fields.hidePassword' : 'signin.fields.showPassword')}
        aria-pressed={visible}
        className="absolute inset-y-0 right-0 flex w-10 items-center justify-center text-subtle transition hover:text-ink"
      >
        {visible ? <EyeOff className="h-4 w-4" aria-hidden /> : <Eye className="h-4 w-4" aria-hidden />}
      </Button>
    </div>
  );
}
