/** The alerts drawer sliding in from the right; its lists arrive with the alerts issue. */
import type { PageEventName } from '../../foundation/events/pageEvents';
import { Bell, X } from 'lucide-react';
import { useEffect, useRef } from 'react';
import { useTranslation } from '../../foundation/i18n/useTranslation';

export const OPEN_ALERTS_DRAWER_EVENT = 'vask:open-alerts-drawer' satisfies PageEventName;

export function AlertsDrawer({ onClose }: { onClose: () => void }) {
  const t = useTranslation();
  const panel = useRef<HTMLDivElement>(null);
  useEffect(() => panel.current?.focus(), []);
  return (
    <div className="fixed inset-0 z-50 flex justify-end bg-black/40" onMouseDown={onClose}>
      <div
        ref={panel}
        tabIndex={-1}
        role="dialog"
        aria-modal="true"
        aria-label={t('shell.alerts')}
        data-testid="alerts-drawer"
        className="flex h-full w-[384px] max-w-[90vw] flex-col border-l border-edge bg-panel outline-none"
        onMouseDown={(e) => e.stopPropagation()}
        onKeyDown={(e) => {
          if (e.key === 'Escape') {
            e.preventDefault();
            onClose();
          }
        }}
      >
        <header className="flex h-9 items-center gap-2 border-b border-edge px-3 text-xs font-medium text-ink">
          <Bell className="h-3.5 w-3.5 text-muted" aria-hidden />
          <span className="flex-1">{t('shell.alerts')}</span>
          <button type="button" aria-label={t('system.close')} onClick={onClose} className="rounded p-1 text-muted hover:bg-white/10 hover:text-ink">
            <X className="h-3.5 w-3.5" aria-hidden />
          </button>
        </header>
        <p className="p-6 text-center text-xs text-muted">{t('shell.alertsComing')}</p>
      </div>
    </div>
  );
}
