/**
 * The full sign-in screen: registration (the default), sign-in and password reset, with the
 * provider buttons, the folded e-mail forms and, on wide windows, the decorative market column.
 */
import { ArrowLeft } from 'lucide-react';
import { useEffect, useState } from 'react';
import { analytics } from '../../../foundation/analytics';
import { BrandMark } from '../../../foundation/boot/BrandMark';
import { platformFlags } from '../../../foundation/config/platform';
import { useTranslation } from '../../../foundation/i18n/useTranslation';
import { useAuthStore } from '../../../foundation/session/authStore';
import { startWindowDrag } from '../flow/shellSignIn';
import { AuthErrorNote } from './AuthErrorNote';
import { Divider } from './Divider';
import { EmailSection } from './EmailSection';
import { ForgotForm } from './ForgotForm';
import { LoginForm } from './LoginForm';
import { MarketShowcase } from './MarketShowcase';
import { ProviderButtons } from './ProviderButtons';
import { RegisterForm } from './RegisterForm';
import { linkButtonClass } from './styles';
import { useMediaQuery } from './useMediaQuery';
import { Button } from '../../../ui/Button';

export type ScreenMode = 'register' | 'login' | 'forgot';

export interface SignInScreenProps {
  mode: 'register' | 'login';
  /** The screen moved between registration and sign-in. */
  onModeChange?: (mode: 'register' | 'login') => void;
  /** Back to where the screen was opened from. */
  onBack?: () => void;
}

const WIDE_WINDOW = '(min-width: 1100px)';
/** The window has no visible title bar on macOS: this strip moves it. */
const DRAGS_WINDOW = platformFlags.inShell && platformFlags.isMac;
const SHOWS_DESKTOP_BADGE = platformFlags.inShell && !platformFlags.isTouch;

export function SignInScreen({ mode: requested, onModeChange, onBack }: SignInScreenProps) {
  const t = useTranslation();
  const wide = useMediaQuery(WIDE_WINDOW);
  const [mode, setMode] = useState<ScreenMode>(requested);
  const [resetEmail, setResetEmail] = useState('');

  useEffect(() => setMode(requested), [requested]);
  useEffect(() => {
    analytics.track('auth_screen_shown', { mode });
  }, [mode]);

  const switchTo = (next: ScreenMode) => {
    useAuthStore.getState().clearError();
    setMode(next);
    if (next !== 'forgot') onModeChange?.(next);
  };

  const back = mode === 'forgot' ? () => switchTo('login') : onBack;

  return (
    <main data-testid="screen-auth" data-mode={mode} className="relative flex h-full min-h-screen w-full flex-col bg-canvas text-ink">
      <div
        className="h-7 w-full shrink-0"
        data-title-strip
        onMouseDown={DRAGS_WINDOW ? (e) => e.button === 0 && startWindowDrag() : undefined}
      />
      <div className="flex min-h-0 flex-1">
        <section className="relative flex min-w-0 flex-1 flex-col overflow-y-auto px-6 pb-10" style={{ maxWidth: wide ? 620 : undefined }}>
          <div
            className="pointer-events-none absolute inset-0 opacity-60"
            style={{ background: 'radial-gradient(ellipse 70% 40% at 50% 0%, rgba(212,169,74,0.10), transparent 70%)' }}
          />
          {back && (
            <Button variant="bare" onClick={back} className="relative mt-1 flex w-fit items-center gap-1.5 text-xs text-muted transition hover:text-ink">
              <ArrowLeft className="h-3.5 w-3.5" aria-hidden />
              {t('signin.screen.back')}
            </Button>
          )}
          <div className="relative m-auto flex w-full max-w-sm flex-col gap-6 py-8">
            <header className="flex flex-col items-center gap-4 text-center">
              <div className="flex items-center gap-2.5">
                <BrandMark />
                {SHOWS_DESKTOP_BADGE && mode !== 'forgot' && (
                  <span data-testid="desktop-badge" className="rounded-full border border-edge bg-panel px-2 py-0.5 text-[10px] font-medium uppercase tracking-wider text-muted">
                    {t('signin.screen.desktopBadge')}
                  </span>
                )}
              </div>
              <div className="space-y-1.5">
                <h1 className="text-2xl font-semibold tracking-tight">{t(`signin.screen.${mode}Title`)}</h1>
                <p className="text-sm text-muted">{t(`signin.screen.${mode}Subtitle`)}</p>
              </div>
            </header>

            <AuthErrorNote />

            {mode === 'forgot' ? (
              <ForgotForm initialEmail={resetEmail} onBack={() => switchTo('login')} />
            ) : (
              <div className="flex flex-col gap-4">
                <ProviderButtons mode={mode} />
                <Divider />
                <EmailSection mode={mode} key={mode}>
                  {mode === 'login' ? (
                    <LoginForm
                      idPrefix="screen-login"
                      onForgotPassword={(email) => {
                        setResetEmail(email);
                        switchTo('forgot');
                      }}
                    />
                  ) : (
                    <RegisterForm idPrefix="screen-register" />
                  )}
                </EmailSection>
              </div>
            )}

            <footer className="text-center text-xs text-muted">
              {mode === 'login' && (
                <p>
                  {t('signin.actions.noAccount')}{' '}
                  <Button variant="bare" onClick={() => switchTo('register')} className={linkButtonClass}>
                    {t('signin.actions.createOne')}
                  </Button>
                </p>
              )}
              {mode === 'register' && (
                <p>
                  {t('signin.actions.haveAccount')}{' '}
                  <Button variant="bare" onClick={() => switchTo('login')} className={linkButtonClass}>
                    {t('signin.actions.signInInstead')}
                  </Button>
                </p>
              )}
            </footer>
          </div>
        </section>
        {wide && <MarketShowcase />}
      </div>
    </main>
  );
}
