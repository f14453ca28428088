/** A widget's frame: title bar (drag handle, NEW badge, AI badge, remove), crash boundary, body. */
import { X } from 'lucide-react';
import { useState, type ReactNode } from 'react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Button, Dialog, DialogTitle, IconButton } from '../../ui';
import { WidgetAiBadge } from '../ai/WidgetAiBadge';
import { WidgetErrorBoundary } from './WidgetErrorBoundary';

export const DRAG_HANDLE_CLASS = 'widget-drag-handle';

export interface WidgetFrameProps {
  id: string;
  title: string;
  transparent?: boolean;
  locked: boolean;
  showNew: boolean;
  onAcknowledgeNew: () => void;
  onRemove: () => void;
  children: ReactNode;
}

export function WidgetFrame({ id, title, transparent, locked, showNew, onAcknowledgeNew, onRemove, children }: WidgetFrameProps) {
  const t = useTranslation();
  const [confirming, setConfirming] = useState(false);
  const boundaryTexts = { crashed: t('dashboard.crash.title', { name: title }), retry: t('dashboard.retry'), report: t('dashboard.crash.report') };
  const body = (
    // Focusable so a widget whose content scrolls can be scrolled from the keyboard.
    <div className="min-h-0 flex-1 overflow-auto focus:outline-none focus-visible:ring-1 focus-visible:ring-accent/60" tabIndex={0} onPointerDown={showNew ? onAcknowledgeNew : undefined}>
      <WidgetErrorBoundary name={title} texts={boundaryTexts}>
        {children}
      </WidgetErrorBoundary>
    </div>
  );

  if (transparent) {
    return (
      <section aria-label={title} data-widget-id={id} className="flex h-full flex-col">
        <div className={`${DRAG_HANDLE_CLASS} h-1 shrink-0 ${locked ? '' : 'cursor-move'}`} aria-hidden />
        {body}
      </section>
    );
  }

  return (
    <section aria-label={title} data-widget-id={id} className="flex h-full flex-col overflow-hidden rounded border border-edge bg-panel">
      <header className={`${DRAG_HANDLE_CLASS} flex h-6 shrink-0 items-center gap-1.5 border-b border-edge bg-white/[0.02] pl-2 pr-1 ${locked ? '' : 'cursor-move'}`}>
        <h2 className="truncate text-[11px] font-semibold uppercase tracking-wide text-zinc-300">{title}</h2>
        {showNew && (
          <Button variant="bare" title={t('dashboard.markSeen')} onClick={onAcknowledgeNew} className="rounded bg-accent px-1 text-[9px] font-bold leading-4 text-canvas">
            {t('dashboard.newBadge')}
          </Button>
        )}
        <span className="flex-1" />
        <WidgetAiBadge widgetId={id} widgetTitle={title} />
        {!locked && (
          <IconButton
            icon={X}
            label={t('dashboard.remove.aria', { title })}
            title={t('dashboard.remove.button')}
            iconClassName="h-3 w-3"
            className="rounded p-0.5 text-subtle hover:bg-white/10 hover:text-ink"
            onClick={() => setConfirming(true)}
          />
        )}
      </header>
      {body}
      {confirming && (
        <Dialog onClose={() => setConfirming(false)} className="w-80 rounded-lg border border-edge bg-panel p-4">
          <DialogTitle className="text-sm font-semibold text-ink">{t('dashboard.remove.title')}</DialogTitle>
          <p className="mt-2 text-xs text-muted">{t('dashboard.remove.message', { title })}</p>
          <div className="mt-4 flex justify-end gap-2">
            <Button size="sm" variant="ghost" onClick={() => setConfirming(false)}>
              {t('dashboard.cancel')}
            </Button>
            <Button
              size="sm"
              variant="danger"
              onClick={() => {
                setConfirming(false);
                onRemove();
              }}
            >
              {t('dashboard.remove.confirm')}
            </Button>
          </div>
        </Dialog>
      )}
    </section>
  );
}
