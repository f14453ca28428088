/** The Apple and Google buttons of one button group, driven by that group's provider flow. */
import { Loader2 } from 'lucide-react';
import { useTranslation } from '../../../foundation/i18n/useTranslation';
import { useAuthStore } from '../../../foundation/session/authStore';
import type { ButtonGroupMode, ProviderFlowState } from '../flow/providerFlow';
import { useProviderFlow } from '../flow/useProviderFlow';
import type { Provider } from '../providerConfig';
import { AppleMark, GoogleMark } from './ProviderIcons';
import { secondaryButtonClass } from './styles';
import { Button } from '../../../ui/Button';

type ButtonPhase = 'idle' | 'busy' | 'pending' | 'completing';

export function buttonPhase(state: ProviderFlowState, provider: Provider): ButtonPhase {
  if (state.pendingProvider === provider) return state.busyProvider === provider ? 'completing' : 'pending';
  return state.busyProvider === provider ? 'busy' : 'idle';
}

/** The other provider's button is disabled while one is starting or awaiting its result. */
export function isButtonDisabled(state: ProviderFlowState, provider: Provider, isLoading: boolean): boolean {
  if (isLoading) return true;
  if (state.busyProvider !== null) return true;
  return state.pendingProvider !== null && state.pendingProvider !== provider;
}

const MARKS: Record<Provider, typeof AppleMark> = { apple: AppleMark, google: GoogleMark };

export function ProviderButtons({ mode }: { mode: ButtonGroupMode }) {
  const t = useTranslation();
  const isLoading = useAuthStore((s) => s.isLoading);
  const { flow, state } = useProviderFlow(mode);
  const waiting = state.pendingProvider !== null && !state.sheetOpen;

  return (
    <div className="flex flex-col gap-2.5" data-testid="provider-buttons">
      {(['apple', 'google'] as const).map((provider) => {
        const phase = buttonPhase(state, provider);
        const Mark = MARKS[provider];
        const showsCompleting = phase === 'pending' || phase === 'completing';
        return (
          <Button
            variant="bare"
            key={provider}
            data-testid={`provider-${provider}`}
            data-phase={phase}
            aria-busy={phase === 'busy' || phase === 'completing'}
            disabled={!flow || isButtonDisabled(state, provider, isLoading)}
            onClick={() => flow?.press(provider)}
            className={`${secondaryButtonClass} ${showsCompleting ? 'border-accent/50 text-accent' : ''}`}
          >
            {phase === 'busy' || phase === 'completing' ? (
              <Loader2 className="h-4 w-4 animate-spin" aria-hidden />
            ) : (
              <Mark className={provider === 'apple' ? 'h-4 w-4 text-ink' : 'h-4 w-4'} />
            )}
            {showsCompleting ? t('signin.providers.completing') : t(`signin.providers.${provider}`)}
          </Button>
        );
      })}
      {waiting && <p className="text-center text-[11px] leading-relaxed text-subtle">{t('signin.providers.completingHint')}</p>}
    </div>
  );
}
