/**
 * The signed-in main screen: the title strip over the Explorer, the dock, the chat column and
 * the AI Activity rail, with the alerts drawer, the command palette and the shortcut sheet.
 */
import { useEffect, useState } from 'react';
import { AddEmailBanner } from '../account';
import { recordRecentlyViewedAsset, WatchlistQuickAdd } from '../watchlists';
import { ActivityRailSlot } from './chrome/ActivityRailSlot';
import { AlertsDrawer, OPEN_ALERTS_DRAWER_EVENT } from './chrome/AlertsDrawer';
import { ChatSlot } from './chrome/ChatSlot';
import { ExplorerSlot } from './chrome/ExplorerSlot';
import { ExplorerGutter, RightGutter } from './chrome/FoldedColumnButtons';
import { ResizeHandle } from './chrome/ResizeHandle';
import { ShortcutHint } from './chrome/ShortcutHint';
import { ShortcutSheet } from './chrome/ShortcutSheet';
import { useShortcutSheetStore } from './chrome/shortcutSheetStore';
import { TitleStrip } from './chrome/TitleStrip';
import { useAutoCollapse } from './chrome/useAutoCollapse';
import { useGlobalShortcuts } from './chrome/useGlobalShortcuts';
import { DockArea } from './dock/DockArea';
import { installDragSlotClearing } from './dock/dragSlot';
import { useTranslation } from '../foundation/i18n/useTranslation';
import { CommandPalette } from './palette/CommandPalette';
import { usePaletteStore } from './palette/usePaletteStore';
import { setRecentlyViewedRecorder } from './recentlyViewed';
import { useAssetNotesRequests } from './useAssetNotesRequests';
import { useShellLayoutStore } from './useShellLayoutStore';
import { TourLayer } from '../onboarding';

export function MainShell() {
  const t = useTranslation();
  const { sidebarCollapsed, chatCollapsed, activityRailCollapsed } = useShellLayoutStore();
  const paletteOpen = usePaletteStore((s) => s.open);
  const sheetOpen = useShortcutSheetStore((s) => s.open);
  const [alertsOpen, setAlertsOpen] = useState(false);

  useGlobalShortcuts();
  useAutoCollapse();
  useAssetNotesRequests();
  useEffect(() => installDragSlotClearing(), []);
  // Every asset-panel open lands in the watchlists' recently viewed list.
  useEffect(() => {
    setRecentlyViewedRecorder(recordRecentlyViewedAsset);
    return () => setRecentlyViewedRecorder(null);
  }, []);
  useEffect(() => {
    const open = () => setAlertsOpen(true);
    window.addEventListener(OPEN_ALERTS_DRAWER_EVENT, open);
    return () => window.removeEventListener(OPEN_ALERTS_DRAWER_EVENT, open);
  }, []);
  // Any column opening, closing or resizing changes the room left for dock panels.
  useEffect(() => {
    useShellLayoutStore.getState().applyMinimumPanelWidth();
  }, [sidebarCollapsed, chatCollapsed, activityRailCollapsed]);

  return (
    <div data-testid="screen-main-shell" className="flex h-full min-h-screen w-full flex-col overflow-hidden bg-canvas text-ink">
      <TitleStrip unreadAlerts={0} onOpenAlerts={() => setAlertsOpen(true)} />
      <AddEmailBanner />
      <div className="flex min-h-0 flex-1">
        {sidebarCollapsed ? (
          <ExplorerGutter />
        ) : (
          <>
            <ExplorerSlot />
            <ResizeHandle column="sidebar" label={t('shell.resizeExplorer')} />
          </>
        )}
        <main className="relative min-w-0 flex-1">
          <DockArea />
        </main>
        {!chatCollapsed && (
          <>
            <ResizeHandle column="chat" label={t('shell.resizeChat')} />
            <ChatSlot />
          </>
        )}
        {!activityRailCollapsed && (
          <>
            <ResizeHandle column="activityRail" label={t('shell.resizeActivity')} />
            <ActivityRailSlot />
          </>
        )}
        <RightGutter />
      </div>
      {alertsOpen && <AlertsDrawer onClose={() => setAlertsOpen(false)} />}
      {paletteOpen && <CommandPalette />}
      {sheetOpen && <ShortcutSheet />}
      <ShortcutHint />
      <TourLayer />
      <WatchlistQuickAdd />
    </div>
  );
}

export default MainShell;
