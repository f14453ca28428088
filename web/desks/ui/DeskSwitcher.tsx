/**
 * The desk switcher of the title strip: a chip with the active desk, its menu, and the desk
 * dialogs. It also answers the desk events of the page ("/ws", the palette's dialogs) and runs the
 * Today check once per start, as it mounts with the main screen.
 */
import { Check, ChevronDown } from 'lucide-react';
import { useEffect, useState } from 'react';
import { onPageEvent } from '../../foundation/events/pageEvents';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Button, Menu, MenuItem, MenuLabel, MenuSeparator } from '../../ui';
import { useDeskStore } from '../store/useDeskStore';
import { CreateDeskDialog } from './CreateDeskDialog';
import { DeskIcon } from './DeskIcon';
import { useDeskDialogs } from './deskDialogs';
import { ManageDesksDialog } from './ManageDesksDialog';
import { TemplatePickerDialog } from './TemplatePickerDialog';

export const SAVED_MARK_MS = 1800;
const MENU_DESKS = 8;

let todayChecked = false;

function useDeskEvents(): void {
  useEffect(() => {
    if (!todayChecked) {
      todayChecked = true;
      useDeskStore.getState().runTodayCheck();
    }
    const show = useDeskDialogs.getState().show;
    const stops = [
      onPageEvent('vask:open-create-workspace', () => show('create')),
      onPageEvent('vask:open-template-picker', () => show('picker')),
      onPageEvent('vask:switch-workspace', (detail) => {
        if (typeof detail?.name === 'string') useDeskStore.getState().switchByName(detail.name);
      }),
    ];
    return () => stops.forEach((stop) => stop());
  }, []);
}

function useSavedMark(): boolean {
  const [shown, setShown] = useState(false);
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | null = null;
    const stop = onPageEvent('vask:workspace-saved', () => {
      setShown(true);
      if (timer !== null) clearTimeout(timer);
      timer = setTimeout(() => setShown(false), SAVED_MARK_MS);
    });
    return () => {
      stop();
      if (timer !== null) clearTimeout(timer);
    };
  }, []);
  return shown;
}

export function DeskSwitcher() {
  const t = useTranslation();
  const workspaces = useDeskStore((s) => s.workspaces);
  const activeId = useDeskStore((s) => s.activeId);
  const active = workspaces.find((ws) => ws.id === activeId) ?? null;
  const dialog = useDeskDialogs((s) => s.open);
  const show = useDeskDialogs((s) => s.show);
  const saved = useSavedMark();
  useDeskEvents();

  const chip = (
    <Button
      variant="bare"
      data-testid="desk-switcher"
      title={active ? t('desks.chipTooltip', { name: active.name }) : t('desks.pickTooltip')}
      className="flex h-[20px] max-w-[180px] items-center gap-1.5 rounded border border-edge bg-panel px-2 text-[11px] text-muted hover:border-zinc-600 hover:text-ink"
    >
      <span className="text-accent">{active ? <DeskIcon icon={active.icon} className="h-3 w-3" /> : <DeskIcon icon="Layers" className="h-3 w-3" />}</span>
      <span className="truncate">{active ? active.name : t('desks.chip')}</span>
      {saved ? <Check className="h-3 w-3 text-emerald-400" aria-label={t('desks.saved')} /> : <ChevronDown className="h-3 w-3" aria-hidden />}
    </Button>
  );

  return (
    <>
      <Menu
        testId="desk-menu"
        trigger={chip}
        className="min-w-[240px]"
      >
        <MenuLabel className="px-3 pb-1 pt-1.5 text-[10px] font-semibold uppercase tracking-wider text-subtle">{t('desks.heading')}</MenuLabel>
        {workspaces.length === 0 && <div className="px-3 py-2 text-xs text-subtle">{t('desks.none')}</div>}
        {workspaces.slice(0, MENU_DESKS).map((ws) => (
          <MenuItem key={ws.id} onSelect={() => useDeskStore.getState().switchWorkspace(ws.id)} data-testid="desk-menu-item" aria-checked={ws.id === activeId} role="menuitemradio">
            <span className="text-accent"><DeskIcon icon={ws.icon} /></span>
            <span className="min-w-0 flex-1 truncate">{ws.name}</span>
            {ws.id === activeId && <Check className="h-3.5 w-3.5 text-accent" aria-hidden />}
          </MenuItem>
        ))}
        <MenuSeparator />
        <MenuItem onSelect={() => show('create')}>{t('desks.newWorkspace')}</MenuItem>
        {active && <MenuItem onSelect={() => useDeskStore.getState().saveActiveWorkspace()}>{t('desks.saveCurrent', { name: active.name })}</MenuItem>}
        <MenuItem onSelect={() => show('manage')}>{t('desks.manage')}</MenuItem>
        {active && <MenuItem onSelect={() => useDeskStore.getState().detachWorkspace()}>{t('desks.detach')}</MenuItem>}
      </Menu>
      {dialog === 'create' && <CreateDeskDialog onClose={() => show(null)} />}
      {dialog === 'manage' && <ManageDesksDialog onClose={() => show(null)} />}
      {dialog === 'picker' && <TemplatePickerDialog onClose={() => show(null)} />}
    </>
  );
}
