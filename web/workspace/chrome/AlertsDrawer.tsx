/** The alerts drawer sliding in from the right; its lists arrive with the alerts issue. */
import type { PageEventName } from '../../foundation/events/pageEvents';
import { Bell, X } from 'lucide-react';
import { Dialog, DialogTitle, IconButton } from '../../ui';
import { useTranslation } from '../../foundation/i18n/useTranslation';

export const OPEN_ALERTS_DRAWER_EVENT = 'vask:open-alerts-drawer' satisfies PageEventName;

export function AlertsDrawer({ onClose }: { onClose: () => void }) {
  const t = useTranslation();
  return (
    <Dialog
      onClose={onClose}
      placement="right"
      backdropClassName="bg-black/40"
      testId="alerts-drawer"
      className="flex h-full w-[384px] max-w-[90vw] flex-col border-l border-edge bg-panel"
    >
        <header className="flex h-9 items-center gap-2 border-b border-edge px-3 text-xs font-medium text-ink">
          <Bell className="h-3.5 w-3.5 text-muted" aria-hidden />
          <DialogTitle className="flex-1">{t('shell.alerts')}</DialogTitle>
          <IconButton label={t('system.close')} icon={X} iconClassName="h-3.5 w-3.5" onClick={onClose} noTitle />
        </header>
        <p className="p-6 text-center text-xs text-muted">{t('shell.alertsComing')}</p>
    </Dialog>
  );
}
