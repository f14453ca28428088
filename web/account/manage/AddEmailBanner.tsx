/**
 * A strip at the top of the main screen asking an account without a real e-mail address (Apple
 * sign-in with a hidden address) for one, so the account can be recovered.
 */
import { CheckCircle2, Loader2, Mail, X } from 'lucide-react';
import { useState, type FormEvent } from 'react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { useAuthStore } from '../../foundation/session/authStore';
import { isBannerVisible, useAddEmailBannerStore } from './addEmailBannerStore';
import { Button } from '../../ui/Button';

export function AddEmailBanner() {
  const t = useTranslation();
  const isAuthenticated = useAuthStore((s) => s.isAuthenticated);
  const email = useAuthStore((s) => s.user?.email);
  const { status, dismissed, save, dismiss } = useAddEmailBannerStore();
  const [address, setAddress] = useState('');

  if (!isBannerVisible({ isAuthenticated, email, status, dismissed })) return null;

  if (status === 'saved') {
    return (
      <div data-testid="add-email-banner" role="status" className="flex shrink-0 items-center gap-3 border-b border-emerald-500/25 bg-emerald-500/10 px-4 py-2 text-[13px] text-emerald-200">
        <CheckCircle2 className="h-4 w-4 shrink-0 text-emerald-400" aria-hidden />
        <span className="flex-1">{t('addEmail.saved')}</span>
        <Button variant="bare" onClick={dismiss} aria-label={t('addEmail.close')} title={t('addEmail.close')} className="rounded p-1 text-emerald-300 hover:bg-white/10 hover:text-ink">
          <X className="h-4 w-4" aria-hidden />
        </Button>
      </div>
    );
  }

  const saving = status === 'saving';
  const problem = status === 'taken' ? t('addEmail.taken') : status === 'error' ? t('addEmail.failed') : null;
  const submit = (event: FormEvent) => {
    event.preventDefault();
    void save(address);
  };

  return (
    <div data-testid="add-email-banner" className="shrink-0 border-b border-accent/25 bg-accent/[0.07] px-4 py-2 text-[13px]">
      <form noValidate onSubmit={submit} className="flex flex-wrap items-center gap-x-3 gap-y-2">
        <Mail className="h-4 w-4 shrink-0 text-accent" aria-hidden />
        <span className="min-w-[220px] flex-1 text-zinc-200">{t('addEmail.prompt')}</span>
        <input
          type="email"
          value={address}
          onChange={(e) => setAddress(e.target.value)}
          placeholder={t('addEmail.placeholder')}
          aria-label={t('addEmail.fieldLabel')}
          autoComplete="email"
          disabled={saving}
          className="h-7 w-64 rounded-md border border-edge bg-canvas px-2 text-[13px] text-ink outline-none placeholder:text-subtle focus:border-accent/60 disabled:opacity-60"
        />
        <Button
          variant="bare"
          type="submit"
          disabled={saving}
          className="flex h-7 items-center gap-1.5 rounded-md bg-accent px-3 text-[13px] font-semibold text-canvas hover:brightness-110 disabled:opacity-70"
        >
          {saving && <Loader2 className="h-3.5 w-3.5 animate-spin" aria-hidden />}
          {t('addEmail.save')}
        </Button>
        <Button variant="bare" onClick={dismiss} disabled={saving} className="h-7 rounded-md px-2 text-[13px] text-muted hover:bg-white/5 hover:text-ink disabled:opacity-50">
          {t('addEmail.later')}
        </Button>
      </form>
      {problem && (
        <p role="alert" className="mt-1.5 pl-7 text-[12px] text-red-300">
          {problem}
        </p>
      )}
    </div>
  );
}
