/**
 * Stand-in for the sign-in screen: a plain e-mail and password form in "login" or "register"
 * mode over the session store, so the way in works end to end until the full screen lands.
 */
import { Loader2 } from 'lucide-react';
import { useState, type FormEvent } from 'react';
import { useTranslation } from '../../i18n/useTranslation';
import { useAuthStore } from '../../session/authStore';
import type { AuthMode } from '../gate';
import { useGateStore } from '../gateStore';
import { BrandMark } from './BrandMark';
import { ScreenFrame } from './ScreenFrame';

const inputClass =
  'w-full rounded-lg border border-edge bg-canvas px-3 py-2 text-sm text-ink placeholder:text-zinc-600 outline-none transition focus:border-accent/60 focus:ring-2 focus:ring-accent/20';

export default function SignInScreen({ mode }: { mode: AuthMode }) {
  const t = useTranslation();
  const requestAuth = useGateStore((s) => s.requestAuth);
  const cancelAuth = useGateStore((s) => s.cancelAuth);
  const isLoading = useAuthStore((s) => s.isLoading);
  const error = useAuthStore((s) => s.error);
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    const { login, register } = useAuthStore.getState();
    try {
      if (mode === 'login') await login(email.trim(), password);
      else await register(email.trim(), password);
    } catch {
      /* the store shows the error */
    }
  };

  const switchMode = (next: AuthMode) => {
    useAuthStore.getState().clearError();
    requestAuth(next);
  };

  return (
    <ScreenFrame testId="screen-auth">
      <div className="w-full max-w-sm">
        <div className="mb-6 flex flex-col items-center gap-4 text-center">
          <BrandMark />
          <h1 className="text-xl font-semibold tracking-tight">{mode === 'login' ? t('auth.loginTitle') : t('auth.registerTitle')}</h1>
        </div>
        <form onSubmit={(e) => void submit(e)} data-mode={mode} className="flex flex-col gap-4 rounded-xl border border-edge bg-panel/80 p-6 shadow-xl shadow-black/30">
          <label className="flex flex-col gap-1.5 text-xs font-medium text-muted">
            {t('auth.email')}
            <input type="email" name="email" autoComplete="email" required value={email} onChange={(e) => setEmail(e.target.value)} className={inputClass} />
          </label>
          <label className="flex flex-col gap-1.5 text-xs font-medium text-muted">
            {t('auth.password')}
            <input
              type="password"
              name="password"
              autoComplete={mode === 'login' ? 'current-password' : 'new-password'}
              required
              value={password}
              onChange={(e) => setPassword(e.target.value)}
              className={inputClass}
            />
          </label>
          {error && (
            <p role="alert" className="rounded-md border border-red-500/30 bg-red-500/10 px-3 py-2 text-xs text-red-300">
              {error}
            </p>
          )}
          <button
            type="submit"
            disabled={isLoading}
            className="mt-1 flex items-center justify-center gap-2 rounded-lg bg-accent px-4 py-2.5 text-sm font-semibold text-canvas transition hover:brightness-110 disabled:opacity-60"
          >
            {isLoading && <Loader2 className="h-4 w-4 animate-spin" aria-hidden />}
            {mode === 'login' ? t('auth.login') : t('auth.register')}
          </button>
        </form>
        <div className="mt-5 flex flex-col items-center gap-2 text-xs text-muted">
          {mode === 'login' ? (
            <p>
              {t('auth.noAccount')}{' '}
              <button type="button" onClick={() => switchMode('register')} className="font-medium text-ink hover:underline">
                {t('auth.createOne')}
              </button>
            </p>
          ) : (
            <p>
              {t('auth.haveAccount')}{' '}
              <button type="button" onClick={() => switchMode('login')} className="font-medium text-ink hover:underline">
                {t('auth.login')}
              </button>
            </p>
          )}
          <button type="button" onClick={cancelAuth} className="text-muted hover:text-ink">
            ← {t('auth.back')}
          </button>
        </div>
      </div>
    </ScreenFrame>
  );
}
