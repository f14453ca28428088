/** What the dock shows with no panel open. */
import { useTranslation } from '../../foundation/i18n/useTranslation';

export function EmptyDock() {
  const t = useTranslation();
  return (
    <div className="flex h-full w-full flex-col items-center justify-center gap-3 bg-canvas" data-testid="dock-empty">
      <h2 className="text-lg font-semibold tracking-tight text-ink">{t('panels.emptyTitle')}</h2>
      <p className="text-xs text-muted">{t('panels.emptyLine')}</p>
      <div className="flex gap-2">
        {(['panels.chipSymbols', 'panels.chipRealtime', 'panels.chipAi'] as const).map((key) => (
          <span key={key} className="rounded-full border border-edge bg-panel px-2.5 py-0.5 text-[11px] text-muted">
            {t(key)}
          </span>
        ))}
      </div>
    </div>
  );
}
