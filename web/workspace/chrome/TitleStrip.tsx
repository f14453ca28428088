/**
 * The 28-pixel strip across the top of the main screen. Inside the desktop shell a press on the
 * bare strip drags the window and a double-click toggles maximised; the left end stays free for
 * the window buttons that float over it.
 */
import { Activity, Bell, Keyboard, PanelLeft, PanelRight, Search } from 'lucide-react';
import type { MouseEvent } from 'react';
import { platformFlags } from '../../foundation/config/platform';
import { invoke, isInShell } from '../../foundation/shell/bridge';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { usePaletteStore } from '../palette/usePaletteStore';
import { useShellLayoutStore } from '../useShellLayoutStore';
import { AccountChip } from './AccountChip';
import { IconButton } from './IconButton';
import { formatKeys } from './shortcuts';
import { useShortcutSheetStore } from './shortcutSheetStore';
import { Button } from '../../ui/Button';
import { DeskSwitcher } from '../../desks';

export const TITLE_STRIP_HEIGHT = 28;

function isBareStrip(event: MouseEvent<HTMLElement>): boolean {
  return (event.target as HTMLElement).closest('[data-strip-control]') === null;
}

function windowCommand(command: string): void {
  if (!isInShell()) return;
  invoke(command).catch(() => {
    /* the window stays as it is */
  });
}

export function unreadBadge(count: number): string | null {
  if (count <= 0) return null;
  return count > 9 ? '9+' : String(count);
}

export function TitleStrip({ unreadAlerts, onOpenAlerts }: { unreadAlerts: number; onOpenAlerts: () => void }) {
  const t = useTranslation();
  const { sidebarCollapsed, chatCollapsed, activityRailCollapsed, toggleSidebar, toggleChat, toggleActivityRail } = useShellLayoutStore();
  const togglePalette = usePaletteStore((s) => s.toggle);
  const toggleSheet = useShortcutSheetStore((s) => s.toggle);
  const keys = (letter: string) => formatKeys(['mod', letter], platformFlags.usesCmdKey);
  const badge = unreadBadge(unreadAlerts);

  return (
    <div
      data-testid="title-strip"
      className="flex shrink-0 select-none items-center overflow-hidden whitespace-nowrap border-b border-edge bg-[#0b0b0d] pl-[78px] pr-2"
      style={{ height: TITLE_STRIP_HEIGHT }}
      onMouseDown={(e) => {
        if (e.button !== 0 || !isBareStrip(e)) return;
        // The second press of a double-click toggles maximised; a native drag started by the first
        // press would otherwise swallow the double-click.
        windowCommand(e.detail === 2 ? 'plugin:window|toggle_maximize' : 'plugin:window|start_dragging');
      }}
    >
      {/* One line at every width: the name and the palette button give up room first, then clip. */}
      <div className="flex min-w-0 items-center gap-2 text-[11px] font-semibold tracking-wide text-zinc-400" data-testid="title-strip-name">
        <span className="h-2 w-2 shrink-0 rounded-sm bg-accent" aria-hidden />
        <span className="truncate">Vask Terminal</span>
      </div>
      <div className="min-w-2 flex-1" />
      <div className="flex min-w-0 items-center gap-0.5" data-strip-control>
        <div className="mr-2 flex min-w-0 shrink items-center">
          <DeskSwitcher />
        </div>
        <Button
          variant="bare"
          data-testid="open-palette"
          data-onboarding="cmdk-hint"
          onClick={togglePalette}
          className="mr-2 flex h-[20px] w-56 min-w-[28px] shrink items-center gap-2 overflow-hidden rounded border border-edge bg-panel px-2 text-[11px] text-subtle hover:border-zinc-600 hover:text-muted"
        >
          <Search className="h-3 w-3 shrink-0" aria-hidden />
          <span className="min-w-0 flex-1 truncate text-left">{t('commandPalette.placeholder')}</span>
          <span className="shrink-0 font-mono text-[10px]">{keys('K')}</span>
        </Button>
        <IconButton label={`${t(sidebarCollapsed ? 'shell.showExplorer' : 'shell.hideExplorer', { keys: keys('B') })}`} icon={PanelLeft} active={!sidebarCollapsed} onClick={toggleSidebar} testId="toggle-explorer" />
        <IconButton label={`${t(chatCollapsed ? 'shell.showChat' : 'shell.hideChat', { keys: keys('J') })}`} icon={PanelRight} active={!chatCollapsed} onClick={toggleChat} testId="toggle-chat" />
        <IconButton label={t(activityRailCollapsed ? 'shell.showActivity' : 'shell.hideActivity')} icon={Activity} active={!activityRailCollapsed} onClick={toggleActivityRail} testId="toggle-activity" />
        <IconButton label={t('shell.shortcuts')} icon={Keyboard} onClick={toggleSheet} />
        <IconButton label={t('shell.alerts')} icon={Bell} onClick={onOpenAlerts} testId="open-alerts">
          {badge && (
            <span className="absolute -right-0.5 -top-0.5 rounded-full bg-red-600 px-1 text-[9px] font-semibold leading-[13px] text-white">{badge}</span>
          )}
        </IconButton>
        <AccountChip />
      </div>
    </div>
  );
}
