/** The window-level key handler of the main screen. */
import { sendPageEvent } from '../../foundation/events/pageEvents';
import { useEffect } from 'react';
import { platformFlags } from '../../foundation/config/platform';
import { usePaletteStore } from '../palette/usePaletteStore';
import { useShellLayoutStore } from '../useShellLayoutStore';
import { FOCUS_CHAT_DELAY_MS, openNewChatTab, stopStreamingAnswer } from './chatControls';
import { hasOpenOverlay } from './overlays';
import { escapeTarget, shortcutFor, type ShortcutAction } from './shortcuts';
import { useShortcutSheetStore } from './shortcutSheetStore';


/** Runs one shortcut; returns false when it turned out to have nothing to do. */
function perform(action: ShortcutAction, event: KeyboardEvent): boolean {
  const layout = useShellLayoutStore.getState();
  const palette = usePaletteStore.getState();
  const sheet = useShortcutSheetStore.getState();
  switch (action.type) {
    case 'escape': {
      const target = escapeTarget({
        sheetOpen: sheet.open,
        paletteOpen: palette.open,
        otherOverlayOpen: hasOpenOverlay(),
        handledElsewhere: event.defaultPrevented,
      });
      if (target === 'close-sheet') sheet.closeSheet();
      else if (target === 'close-palette') palette.closePalette();
      else if (target === 'stop-streaming') stopStreamingAnswer();
      return target !== null && target !== 'stop-streaming';
    }
    case 'toggle-sheet':
      sheet.toggle();
      return true;
    case 'toggle-palette':
      palette.toggle();
      return true;
    case 'focus-search':
      sendPageEvent('vask:focus-search');
      return true;
    case 'cycle-panels':
      layout.cycleActivePanel(action.step);
      return true;
    case 'toggle-explorer':
      layout.toggleSidebar();
      return true;
    case 'toggle-chat':
      layout.toggleChat();
      return true;
    case 'focus-chat':
      if (layout.chatCollapsed) layout.toggleChat();
      if (action.newTab) openNewChatTab();
      setTimeout(() => sendPageEvent('vask:focus-chat', { newTab: action.newTab }), FOCUS_CHAT_DELAY_MS);
      return true;
    case 'open-dashboard':
      layout.openPanel('dashboard');
      return true;
    case 'open-portfolio':
      layout.openPanel('portfolio');
      return true;
    case 'close-panel':
      layout.closeActiveTab();
      return true;
    case 'activate-panel':
      layout.activatePanelAt(action.position);
      return true;
  }
}

export function useGlobalShortcuts(): void {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const action = shortcutFor(event, platformFlags.usesCmdKey);
      if (action && perform(action, event)) event.preventDefault();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);
}
