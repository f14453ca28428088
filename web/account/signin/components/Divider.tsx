import { useTranslation } from '../../../foundation/i18n/useTranslation';

/** The "or" rule between the provider buttons and the e-mail form. */
export function Divider() {
  const t = useTranslation();
  return (
    <div className="flex items-center gap-3 text-[11px] uppercase tracking-wider text-subtle" aria-hidden>
      <span className="h-px flex-1 bg-edge" />
      {t('signin.screen.or')}
      <span className="h-px flex-1 bg-edge" />
    </div>
  );
}
