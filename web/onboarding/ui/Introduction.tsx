/**
 * The introduction before sign-in: two screens ("welcome", then "proof") with a progress line, a
 * back button on the second and Skip on both. Finishing or skipping marks this window's session,
 * so the welcome tour does not start by itself right after.
 */
import { Bot, LayoutGrid, LineChart } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { analytics } from '../../foundation/analytics';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { BrandMark } from '../../foundation/boot/BrandMark';
import { ONBOARDING_KEYS } from '../../foundation/storage/keys';
import { readString, removeKey, writeString } from '../../foundation/storage/storage';
import { Button } from '../../ui';
import { INTRO_SCREENS, readIntroStep } from '../logic/introSteps';

export function Introduction({ onDone }: { onDone: () => void }) {
  const t = useTranslation();
  const [step, setStep] = useState(() => readIntroStep(readString(ONBOARDING_KEYS.onboardingStep)));
  const shownAt = useRef(0);
  const total = INTRO_SCREENS.length;
  const screen = INTRO_SCREENS[step] ?? 'welcome';

  useEffect(() => {
    shownAt.current = Date.now();
    analytics.track('onboarding_started', { step });
    // Only the first screen shown counts as the start.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const go = (next: number) => {
    const now = Date.now();
    analytics.track('onboarding_step_viewed', { step: INTRO_SCREENS[next], previousStepMs: now - shownAt.current });
    shownAt.current = now;
    writeString(ONBOARDING_KEYS.onboardingStep, String(next));
    setStep(next);
  };

  const end = (how: 'completed' | 'skipped') => {
    removeKey(ONBOARDING_KEYS.onboardingStep);
    writeString(ONBOARDING_KEYS.introCompleted, '1', 'session');
    analytics.track(how === 'completed' ? 'onboarding_completed' : 'onboarding_skipped', { step: screen });
    onDone();
  };

  return (
    <div className="flex w-full max-w-lg flex-col items-center gap-8 text-center" data-testid={`intro-${screen}`}>
      <BrandMark size="lg" />
      <p className="text-xs font-medium text-subtle" aria-live="polite">{t('intro.progress', { current: step + 1, total })}</p>
      {screen === 'welcome' ? (
        <div className="space-y-3">
          <h1 className="text-3xl font-semibold tracking-tight">{t('intro.welcome.title')}</h1>
          <p className="mx-auto max-w-md text-sm leading-relaxed text-muted">{t('intro.welcome.body')}</p>
        </div>
      ) : (
        <div className="space-y-4">
          <h1 className="text-3xl font-semibold tracking-tight">{t('intro.proof.title')}</h1>
          <p className="mx-auto max-w-md text-sm leading-relaxed text-muted">{t('intro.proof.body')}</p>
          <ul className="mx-auto flex max-w-sm flex-col gap-2 text-left text-sm text-ink">
            {([['markets', LineChart], ['desks', LayoutGrid], ['analyst', Bot]] as const).map(([key, Icon]) => (
              <li key={key} className="flex items-center gap-3 rounded-lg border border-edge bg-panel px-3 py-2">
                <Icon className="h-4 w-4 text-accent" aria-hidden />
                {t(`intro.proof.points.${key}`)}
              </li>
            ))}
          </ul>
        </div>
      )}
      <div className="flex w-full max-w-xs flex-col gap-2">
        <div className="flex gap-2">
          {step > 0 && (
            <Button variant="secondary" aria-label={t('intro.backLabel')} onClick={() => go(step - 1)}>
              {t('intro.back')}
            </Button>
          )}
          <Button variant="primary" className="flex-1" onClick={() => (step + 1 < total ? go(step + 1) : end('completed'))}>
            {step + 1 < total ? t('intro.next') : t('intro.start')}
          </Button>
        </div>
        <Button variant="ghost" onClick={() => end('skipped')}>
          {t('intro.skip')}
        </Button>
      </div>
    </div>
  );
}
