/** Stand-in for the welcome screen until the sign-in screens are built: its two ways in. */
import { ArrowRight } from 'lucide-react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { useGateStore } from '../../foundation/boot/gateStore';
import { BrandMark } from '../../foundation/boot/BrandMark';
import { ScreenFrame } from './ScreenFrame';
import { Button } from '../../ui/Button';

export default function WelcomeScreen() {
  const t = useTranslation();
  const requestAuth = useGateStore((s) => s.requestAuth);
  return (
    <ScreenFrame testId="screen-welcome">
      <div className="flex w-full max-w-md flex-col items-center gap-8 text-center">
        <BrandMark size="lg" />
        <div className="space-y-3">
          <h1 className="text-3xl font-semibold tracking-tight">{t('welcome.title')}</h1>
          <p className="text-sm leading-relaxed text-muted">{t('welcome.subtitle')}</p>
        </div>
        <div className="flex w-full flex-col gap-3">
          <Button
            variant="bare"
            onClick={() => requestAuth('register')}
            className="group flex items-center justify-center gap-2 rounded-lg bg-accent px-4 py-2.5 text-sm font-semibold text-canvas transition hover:brightness-110"
          >
            {t('welcome.getStarted')}
            <ArrowRight className="h-4 w-4 transition group-hover:translate-x-0.5" aria-hidden />
          </Button>
          <p className="text-xs text-muted">
            {t('welcome.haveAccount')}{' '}
            <Button variant="bare" onClick={() => requestAuth('login')} className="font-medium text-ink underline-offset-2 hover:underline">
              {t('welcome.signIn')}
            </Button>
          </p>
        </div>
      </div>
    </ScreenFrame>
  );
}
