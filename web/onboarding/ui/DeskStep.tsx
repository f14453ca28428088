/**
 * "Pick your desk", right after the first sign-in: the macro and crypto templates as cards, macro
 * preselected. Continue applies the choice to the dashboard (no new desk), fills an empty
 * watchlist with the template's symbols and opens the main screen.
 */
import { useEffect, useState } from 'react';
import { PICKER_TEMPLATE_IDS, type TemplateId } from '../../dashboard';
import { useDeskStore, TemplateCards } from '../../desks';
import { analytics } from '../../foundation/analytics';
import { sendPageEvent } from '../../foundation/events/pageEvents';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Button } from '../../ui';

export function DeskStep({ onDone }: { onDone: () => void }) {
  const t = useTranslation();
  const [chosen, setChosen] = useState<TemplateId>('macro');

  useEffect(() => {
    analytics.track('onboarding_template_picker_shown', {});
  }, []);

  const proceed = () => {
    const result = useDeskStore.getState().applyDashboardTemplate(chosen, { createWorkspace: false, seedWatchlistIfEmpty: true });
    analytics.track('onboarding_template_picked', { templateId: chosen });
    sendPageEvent('vask:onboarding-template-applied', { templateId: chosen, workspaceId: result?.workspaceId ?? null });
    onDone();
  };

  return (
    <div className="flex w-full max-w-2xl flex-col items-center gap-6 text-center">
      <div className="space-y-2">
        <h1 className="text-2xl font-semibold tracking-tight">{t('deskStep.title')}</h1>
        <p className="text-sm text-muted">{t('deskStep.subtitle')}</p>
      </div>
      <TemplateCards ids={PICKER_TEMPLATE_IDS} selected={chosen} onSelect={setChosen} label={t('deskStep.choices')} />
      <Button variant="primary" className="w-full max-w-xs" onClick={proceed}>
        {t('deskStep.continue')}
      </Button>
    </div>
  );
}
