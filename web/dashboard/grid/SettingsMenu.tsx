/** The footer's "Dashboard settings": the layout lock, reset, and the widget visibility list. */
import { Settings } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { useLocaleStore } from '../../foundation/i18n/localeStore';
import { Button, Popover } from '../../ui';

export interface MenuWidget {
  id: string;
  title: string;
  visible: boolean;
  isNew: boolean;
}

export function SettingsMenu({ widgets, locked, onToggleLock, onReset, onToggleWidget }: { widgets: readonly MenuWidget[]; locked: boolean; onToggleLock: () => void; onReset: () => void; onToggleWidget: (id: string, show: boolean) => void }) {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  const [open, setOpen] = useState(false);
  const sorted = [...widgets].sort((a, b) => a.title.localeCompare(b.title, lang));
  const visibleCount = widgets.filter((w) => w.visible).length;
  return (
    <Popover
      open={open}
      onOpenChange={setOpen}
      side="top"
      align="start"
      label={t('dashboard.settings.title')}
      className="w-72 p-0"
      trigger={
        <Button variant="bare" className="flex items-center gap-1 rounded px-1.5 py-0.5 text-[11px] text-muted hover:bg-white/5 hover:text-ink" data-testid="dashboard-settings">
          <Settings className="h-3 w-3" aria-hidden />
          {t('dashboard.settings.title')}
        </Button>
      }
    >
      <p className="border-b border-edge px-3 py-1.5 text-[10px] font-semibold uppercase tracking-wider text-subtle">{t('dashboard.settings.layout')}</p>
      <div className="flex flex-col p-1">
        <Button variant="bare" onClick={onToggleLock} className="rounded px-2 py-1 text-left text-xs text-zinc-300 hover:bg-white/[0.06]">
          {locked ? t('dashboard.settings.locked') : t('dashboard.settings.unlocked')}
        </Button>
        <Button
          variant="bare"
          onClick={() => {
            onReset();
            setOpen(false);
          }}
          className="rounded px-2 py-1 text-left text-xs text-zinc-300 hover:bg-white/[0.06]"
        >
          {t('dashboard.settings.reset')}
        </Button>
      </div>
      <p className="flex justify-between border-y border-edge px-3 py-1.5 text-[10px] font-semibold uppercase tracking-wider text-subtle">
        {t('dashboard.settings.widgets')}
        <span className="font-mono">
          {visibleCount}/{widgets.length}
        </span>
      </p>
      <ul className="max-h-72 overflow-auto p-1">
        {sorted.map((w) => (
          <li key={w.id}>
            <Button variant="bare" role="menuitemcheckbox" aria-checked={w.visible} onClick={() => onToggleWidget(w.id, !w.visible)} className="flex w-full items-center gap-2 rounded px-2 py-1 text-left text-xs text-zinc-300 hover:bg-white/[0.06]">
              <span className="w-3 text-accent">{w.visible ? '✓' : ''}</span>
              <span className="flex-1 truncate">{w.title}</span>
              {w.isNew && <span className="rounded bg-accent px-1 text-[9px] font-bold text-canvas">{t('dashboard.newBadge')}</span>}
            </Button>
          </li>
        ))}
      </ul>
    </Popover>
  );
}
