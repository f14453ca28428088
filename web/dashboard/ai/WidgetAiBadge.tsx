/** The "AI" badge and its menu of ready-made analyses for one widget. */
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Button, Popover } from '../../ui';
import { podForWidget } from '../logic/quickPrompts';
import { loadPageChat } from './chatHandOff';
import { sendQuickPrompt } from './sendQuickPrompt';

export const AI_MENU_OPEN_CLASS = 'widget-ai-menu-open';

export function WidgetAiBadge({ widgetId, widgetTitle, contextBlock }: { widgetId: string; widgetTitle: string; contextBlock?: () => string[] }) {
  const t = useTranslation();
  const [open, setOpen] = useState(false);
  const badge = useRef<HTMLButtonElement>(null);
  const pod = podForWidget(widgetId);

  // Lifts the widget above its neighbours while its menu is open.
  useEffect(() => {
    const item = badge.current?.closest('.react-grid-item');
    if (!item) return;
    item.classList.toggle(AI_MENU_OPEN_CLASS, open);
    return () => item.classList.remove(AI_MENU_OPEN_CLASS);
  }, [open]);

  if (!pod) return null;
  const menuTitle = t('dashboard.widgetAi.menuTitle', { title: widgetTitle });
  return (
    <Popover
      open={open}
      onOpenChange={setOpen}
      align="end"
      label={menuTitle}
      className="w-72 p-1"
      trigger={
        <Button
          ref={badge}
          variant="bare"
          title={menuTitle}
          aria-label={menuTitle}
          className="rounded border border-accent/50 px-1 text-[10px] font-bold leading-4 text-accent hover:bg-accent/10"
          data-testid={`ai-badge-${widgetId}`}
        >
          {t('dashboard.widgetAi.badge')}
        </Button>
      }
    >
      <p className="px-2 pb-1 pt-1.5 text-[10px] font-semibold uppercase tracking-wider text-subtle">{pod.name}</p>
      <ul className="flex flex-col">
        {pod.options.map((option) => (
          <li key={option.id}>
            <Button
              variant="bare"
              className={`flex w-full flex-col items-start rounded px-2 py-1.5 text-left hover:bg-white/[0.06] ${option.recommended ? 'bg-accent/[0.07]' : ''}`}
              onClick={() => {
                setOpen(false);
                const input = { widgetId, widgetTitle, contextBlock: option.usesHeatmapState ? contextBlock?.() : undefined };
                void loadPageChat().then((chat) => sendQuickPrompt(option.id, input, chat));
              }}
            >
              <span className="flex items-center gap-1.5 text-xs font-medium text-ink">
                {option.label}
                {option.recommended && <span className="rounded bg-accent/20 px-1 text-[9px] font-semibold uppercase text-accent">{t('dashboard.widgetAi.recommended')}</span>}
              </span>
              <span className="block w-full truncate text-[11px] text-muted">{option.description}</span>
            </Button>
          </li>
        ))}
      </ul>
    </Popover>
  );
}
