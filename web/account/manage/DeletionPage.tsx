/**
 * The public account-deletion page: what deletion removes and keeps, and the deletion itself
 * once signed in. It works before sign-in (the application's sign-in dialog is opened from here)
 * and offers its own choice of interface language.
 */
import { AlertTriangle, CheckCircle2, Loader2 } from 'lucide-react';
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { INTERFACE_LANGUAGES } from '../../foundation/i18n/languages';
import { setLocaleOverride, useLocaleStore } from '../../foundation/i18n/localeStore';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { startSessionRestore, useAuthStore } from '../../foundation/session/authStore';
import { ACCOUNT_CONFIG, deletionRequestMailto } from './accountConfig';
import { actionBoxFor, closeSignInDialog, openSignInDialog, type DeletionProgress } from './deletionPageState';
import { openThroughShell } from './externalLinks';
import { failureText } from './failureText';
import { Button } from '../../ui/Button';

const DELETED_ITEMS = [
  'deletedProfile',
  'deletedChats',
  'deletedPortfolios',
  'deletedFiles',
  'deletedMemory',
  'deletedBrokerage',
  'deletedApple',
  'deletedAnalytics',
  'deletedCrashes',
] as const;
const KEPT_ITEMS = ['keptStats', 'keptSharedCrashes', 'keptBackups'] as const;

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="space-y-2">
      <h2 className="text-sm font-semibold uppercase tracking-wider text-zinc-400">{title}</h2>
      {children}
    </section>
  );
}

function Bullets({ items }: { items: readonly string[] }) {
  return (
    <ul className="space-y-1.5 text-sm leading-relaxed text-zinc-300">
      {items.map((item) => (
        <li key={item} className="flex gap-2.5">
          <span className="mt-[9px] h-1 w-1 shrink-0 rounded-full bg-zinc-500" aria-hidden />
          <span>{item}</span>
        </li>
      ))}
    </ul>
  );
}

function LanguageButtons() {
  const t = useTranslation();
  const locale = useLocaleStore((s) => s.locale);
  return (
    <div role="group" aria-label={t('deletionPage.language')} className="flex gap-1">
      {INTERFACE_LANGUAGES.map((code) => (
        <Button
          variant="bare"
          key={code}
          aria-pressed={locale === code}
          onClick={() => setLocaleOverride(code)}
          className={`h-7 w-9 rounded-md text-xs font-medium ${locale === code ? 'bg-accent/15 text-accent ring-1 ring-accent/40' : 'text-muted hover:bg-white/5 hover:text-ink'}`}
        >
          {code}
        </Button>
      ))}
    </div>
  );
}

const BUTTON = 'inline-flex h-9 items-center justify-center gap-2 rounded-lg px-4 text-sm font-semibold';

function SignedOutBox() {
  const t = useTranslation();
  const mailto = deletionRequestMailto();
  return (
    <div className="space-y-4">
      <p className="text-sm leading-relaxed text-zinc-300">{t('deletionPage.signedOutPrompt')}</p>
      <Button variant="bare" onClick={openSignInDialog} className={`${BUTTON} bg-accent text-canvas hover:brightness-110`}>
        {t('deletionPage.signIn')}
      </Button>
      <div className="space-y-2 border-t border-edge pt-4">
        <p className="text-xs leading-relaxed text-muted">{t('deletionPage.cannotSignIn', { email: ACCOUNT_CONFIG.supportEmail })}</p>
        <a href={mailto} onClick={(e) => openThroughShell(e, mailto)} className="inline-block text-sm font-medium text-accent hover:underline">
          {t('deletionPage.emailRequest')}
        </a>
      </div>
    </div>
  );
}

function SignedInBox({ onProgress }: { onProgress: (progress: DeletionProgress) => void }) {
  const t = useTranslation();
  const user = useAuthStore((s) => s.user);
  // The deletion signs out before it finishes; the address stays on screen until then.
  const shownAs = useRef('');
  if (user) shownAs.current = user.email || user.id;
  const deleteAccount = useAuthStore((s) => s.deleteAccount);
  const [confirming, setConfirming] = useState(false);
  const [understood, setUnderstood] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const cancel = () => {
    setConfirming(false);
    setUnderstood(false);
    setError(null);
  };

  const remove = async () => {
    setDeleting(true);
    setError(null);
    onProgress('running');
    try {
      await deleteAccount();
      onProgress('done');
    } catch (failure) {
      setError(failureText(failure, t('deletionPage.failed', { email: ACCOUNT_CONFIG.supportEmail })));
      setDeleting(false);
      onProgress('none');
    }
  };

  return (
    <div className="space-y-4">
      <p className="text-sm text-zinc-300">
        {t('deletionPage.signedInAs')}{' '}
        <span data-testid="deletion-signed-in-as" className="font-semibold text-ink">
          {shownAs.current}
        </span>
      </p>
      {!confirming ? (
        <Button variant="bare" onClick={() => setConfirming(true)} className={`${BUTTON} border border-red-500/40 text-red-300 hover:bg-red-500/10`}>
          {t('deletionPage.deleteMyAccount')}
        </Button>
      ) : (
        <div data-testid="deletion-confirmation" className="space-y-3 rounded-lg border border-red-500/30 bg-red-500/[0.06] p-4">
          <h3 className="flex items-center gap-2 text-sm font-semibold text-red-300">
            <AlertTriangle className="h-4 w-4" aria-hidden />
            {t('deletionPage.confirmTitle')}
          </h3>
          <p className="text-sm leading-relaxed text-zinc-300">{t('deletionPage.confirmBody')}</p>
          <label className="flex cursor-pointer items-start gap-2.5 text-sm text-zinc-200">
            <input
              type="checkbox"
              checked={understood}
              disabled={deleting}
              onChange={(e) => setUnderstood(e.target.checked)}
              className="mt-0.5 h-4 w-4 accent-red-500"
            />
            {t('deletionPage.understand')}
          </label>
          {error && (
            <p role="alert" className="text-sm text-red-300">
              {error}
            </p>
          )}
          <div className="flex gap-2 pt-1">
            <Button variant="bare" onClick={cancel} disabled={deleting} className={`${BUTTON} font-medium text-muted hover:bg-white/5 hover:text-ink disabled:opacity-50`}>
              {t('deletionPage.cancel')}
            </Button>
            <Button
              variant="bare"
              onClick={() => void remove()}
              disabled={!understood || deleting}
              className={`${BUTTON} bg-red-600 text-white hover:bg-red-500 disabled:cursor-not-allowed disabled:opacity-40`}
            >
              {deleting && <Loader2 className="h-4 w-4 animate-spin" aria-hidden />}
              {deleting ? t('deletionPage.deleting') : t('deletionPage.permanentlyDelete')}
            </Button>
          </div>
        </div>
      )}
    </div>
  );
}

function DeletedBox() {
  const t = useTranslation();
  return (
    <div role="status" className="space-y-2">
      <h3 className="flex items-center gap-2 text-base font-semibold text-emerald-300">
        <CheckCircle2 className="h-5 w-5" aria-hidden />
        {t('deletionPage.doneTitle')}
      </h3>
      <p className="text-sm leading-relaxed text-zinc-300">{t('deletionPage.doneBody')}</p>
      <a href="/" className="inline-block pt-1 text-sm font-medium text-accent hover:underline">
        {t('deletionPage.back')}
      </a>
    </div>
  );
}

function ActionBox() {
  const t = useTranslation();
  const isInitialized = useAuthStore((s) => s.isInitialized);
  const isAuthenticated = useAuthStore((s) => s.isAuthenticated);
  const [deletion, setDeletion] = useState<DeletionProgress>('none');
  const box = actionBoxFor({ isInitialized, isAuthenticated }, deletion);

  return (
    <div data-testid="deletion-action-box" data-state={box} className="rounded-xl border border-edge bg-panel p-5 shadow-xl shadow-black/30">
      {box === 'checking' && (
        <p className="flex items-center gap-2 text-sm text-muted">
          <Loader2 className="h-4 w-4 animate-spin" aria-hidden />
          {t('deletionPage.checking')}
        </p>
      )}
      {box === 'signed-out' && <SignedOutBox />}
      {box === 'signed-in' && <SignedInBox onProgress={setDeletion} />}
      {box === 'deleted' && <DeletedBox />}
    </div>
  );
}

export function DeletionPage() {
  const t = useTranslation();
  const isAuthenticated = useAuthStore((s) => s.isAuthenticated);
  const title = t('deletionPage.title');

  useEffect(() => {
    document.title = title;
  }, [title]);
  useEffect(() => {
    startSessionRestore().catch((error: unknown) => console.error('[Auth] Session restore failed:', error));
  }, []);
  useEffect(() => {
    if (isAuthenticated) closeSignInDialog();
  }, [isAuthenticated]);

  const terms = ACCOUNT_CONFIG.termsUrl;
  return (
    <div data-testid="screen-delete-account" className="min-h-full w-full bg-canvas text-ink">
      <header className="border-b border-edge">
        <div className="mx-auto flex max-w-3xl items-center justify-between px-6 py-4">
          <div className="flex items-center gap-2.5">
            <span className="flex h-8 w-8 items-center justify-center rounded-lg border border-accent/30 bg-gradient-to-br from-accent/25 to-accent/5 font-mono text-sm font-bold text-accent">
              V
            </span>
            <span className="text-sm font-semibold tracking-wide text-zinc-300">Vask Terminal</span>
          </div>
          <LanguageButtons />
        </div>
      </header>
      <main className="mx-auto max-w-3xl space-y-8 px-6 py-10">
        <div className="space-y-3">
          <h1 className="text-2xl font-semibold tracking-tight">{title}</h1>
          <p className="text-sm leading-relaxed text-zinc-300">{t('deletionPage.intro')}</p>
        </div>
        <ActionBox />
        <Section title={t('deletionPage.deletedHeading')}>
          <Bullets items={DELETED_ITEMS.map((key) => t(`deletionPage.${key}`))} />
        </Section>
        <Section title={t('deletionPage.keptHeading')}>
          <Bullets items={KEPT_ITEMS.map((key) => t(`deletionPage.${key}`))} />
        </Section>
        <Section title={t('deletionPage.timingHeading')}>
          <p className="text-sm leading-relaxed text-zinc-300">{t('deletionPage.timing')}</p>
        </Section>
      </main>
      <footer className="border-t border-edge">
        <div className="mx-auto flex max-w-3xl items-center justify-between px-6 py-5 text-xs text-muted">
          <a href="/" className="hover:text-ink">
            {t('deletionPage.back')}
          </a>
          <a href={terms} target="_blank" rel="noopener noreferrer" onClick={(e) => openThroughShell(e, terms)} className="hover:text-ink">
            {t('deletionPage.terms')}
          </a>
        </div>
      </footer>
    </div>
  );
}
