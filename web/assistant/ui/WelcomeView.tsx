/** What an empty tab shows: the assistant, what it can do, and six questions to start with. */
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Activity, BarChart3, FileSearch, GitCompareArrows, Landmark, Newspaper, Paperclip, Sparkles, type LucideIcon } from 'lucide-react';
import { STARTER_KEYS } from '../i18n';
import { Button } from '../../ui/Button';

const ICONS: readonly LucideIcon[] = [Activity, BarChart3, GitCompareArrows, Newspaper, FileSearch, Landmark];

export function WelcomeView({ onAsk }: { onAsk: (question: string) => void }) {
  const t = useTranslation();
  return (
    <div className="flex min-h-0 flex-1 flex-col overflow-y-auto px-4 py-6">
      <div className="mb-5 flex items-center gap-2.5">
        <span className="flex h-8 w-8 items-center justify-center rounded-lg border border-accent/30 bg-accent/10">
          <Sparkles aria-hidden className="h-4 w-4 text-accent" />
        </span>
        <div>
          <h2 className="text-sm font-semibold text-ink">{t('assistant.assistantName')}</h2>
          <p className="text-[10.5px] text-subtle">{t('assistant.notAdvice')}</p>
        </div>
      </div>
      <p className="mb-4 text-[12.5px] leading-relaxed text-zinc-400">{t('assistant.tagline')}</p>
      <div className="grid grid-cols-2 gap-1.5">
        {STARTER_KEYS.map((starter, i) => {
          const Icon = ICONS[i] ?? Sparkles;
          return (
            <Button
              variant="bare"
              key={starter}
              onClick={() => onAsk(t(`assistant.starters.${starter}.question`))}
              className="group flex flex-col items-start gap-0.5 rounded-md border border-edge bg-white/[0.02] px-2.5 py-2 text-left transition-colors hover:border-accent/40 hover:bg-accent/[0.05]"
            >
              <span className="flex items-center gap-1.5 text-[12px] font-medium text-zinc-200 group-hover:text-ink">
                <Icon aria-hidden className="h-3.5 w-3.5 text-subtle group-hover:text-accent" />
                {t(`assistant.starters.${starter}.label`)}
              </span>
              <span className="text-[10.5px] leading-snug text-subtle">{t(`assistant.starters.${starter}.hint`)}</span>
            </Button>
          );
        })}
      </div>
      <p className="mt-4 flex items-center gap-1.5 text-[10.5px] text-subtle">
        <Paperclip aria-hidden className="h-3 w-3" />
        {t('assistant.attachHint')}
      </p>
    </div>
  );
}
