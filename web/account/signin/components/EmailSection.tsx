/** On the full screen the e-mail form waits behind a button, and can be folded away again. */
import { ChevronUp, Mail } from 'lucide-react';
import { useState, type ReactNode } from 'react';
import { analytics } from '../../../foundation/analytics';
import { useTranslation } from '../../../foundation/i18n/useTranslation';
import { secondaryButtonClass } from './styles';
import { Button } from '../../../ui/Button';

export function EmailSection({ mode, children }: { mode: 'login' | 'register'; children: ReactNode }) {
  const t = useTranslation();
  const [open, setOpen] = useState(false);

  if (!open) {
    return (
      <Button
        variant="bare"
        onClick={() => {
          analytics.track('auth_method_selected', { method: 'email', mode });
          setOpen(true);
        }}
        className={secondaryButtonClass}
      >
        <Mail className="h-4 w-4 text-muted" aria-hidden />
        {t(mode === 'login' ? 'signin.email.signIn' : 'signin.email.register')}
      </Button>
    );
  }
  return (
    <div className="flex flex-col gap-3">
      {children}
      <Button variant="bare" onClick={() => setOpen(false)} className="mx-auto flex items-center gap-1 text-[11px] text-subtle transition hover:text-ink">
        <ChevronUp className="h-3 w-3" aria-hidden />
        {t('signin.email.collapse')}
      </Button>
    </div>
  );
}
