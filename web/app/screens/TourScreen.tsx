/** Stand-in for the pre-sign-in introduction: one card that can be finished or skipped. */
import { Bot, LayoutGrid, LineChart } from 'lucide-react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { useGateStore } from '../../foundation/boot/gateStore';
import { BrandMark } from '../../foundation/boot/BrandMark';
import { ScreenFrame } from './ScreenFrame';
import { Button } from '../../ui/Button';

export default function TourScreen() {
  const t = useTranslation();
  const completeTour = useGateStore((s) => s.completeTour);
  return (
    <ScreenFrame testId="screen-tour">
      <div className="flex w-full max-w-lg flex-col items-center gap-8 text-center">
        <BrandMark size="lg" />
        <div className="space-y-3">
          <h1 className="text-3xl font-semibold tracking-tight">{t('onboarding.introTitle')}</h1>
          <p className="mx-auto max-w-md text-sm leading-relaxed text-muted">{t('onboarding.introBody')}</p>
        </div>
        <div className="flex gap-3 text-accent" aria-hidden>
          {[LineChart, LayoutGrid, Bot].map((Icon, i) => (
            <div key={i} className="flex h-12 w-12 items-center justify-center rounded-xl border border-edge bg-panel">
              <Icon className="h-5 w-5" />
            </div>
          ))}
        </div>
        <div className="flex w-full max-w-xs flex-col gap-2">
          <Button
            variant="bare"
            onClick={completeTour}
            className="rounded-lg bg-accent px-4 py-2.5 text-sm font-semibold text-canvas transition hover:brightness-110"
          >
            {t('onboarding.continue')}
          </Button>
          <Button variant="bare" onClick={completeTour} className="rounded-lg px-4 py-2 text-sm text-muted hover:text-ink">
            {t('onboarding.skip')}
          </Button>
        </div>
      </div>
    </ScreenFrame>
  );
}
