/**
 * The page's desk store, wired to local storage, the live dock, the watchlists, the toast host and
 * the in-page events.
 */
import { sendPageEvent } from '../../foundation/events/pageEvents';
import { translate } from '../../foundation/i18n/translate';
import type { PanelDescriptor } from '../../foundation/panels/panelProps';
import { useAuthStore } from '../../foundation/session/authStore';
import { registerSessionEffects } from '../../foundation/session/sessionEffects';
import { DASHBOARD_KEYS } from '../../foundation/storage/keys';
import { readString, removeKey, writeString } from '../../foundation/storage/storage';
import { showToast } from '../../foundation/toasts/showToast';
import { buildOpenTabs, useShellLayoutStore, validateDescriptor, type DockHandle } from '../../workspace';
import { createDeskStore } from './deskStore';
import { createMemoryWatchlistPort, type DeskDockPort, type DeskWatchlistPort } from './ports';

const DASHBOARD_TAB = { id: 'dashboard', component: 'dashboard', tabComponent: 'dashboardTab', title: 'Dashboard', params: {} };

/** Removes every panel and adds the given ones in order; a panel that fails to add is skipped. */
export function replaceDockTabs(dock: DockHandle, tabs: readonly PanelDescriptor[], activeId: string | null): void {
  for (const panel of dock.panels()) dock.removePanel(panel.id);
  let added = 0;
  for (const tab of tabs) {
    try {
      dock.addPanel(tab);
      added++;
    } catch (error) {
      console.warn('[Vask:desks] a saved tab could not be opened:', tab.id, error);
    }
  }
  if (added === 0) {
    const dashboard = validateDescriptor(DASHBOARD_TAB);
    if (dashboard) dock.addPanel(dashboard);
  }
  if (activeId && dock.hasPanel(activeId)) dock.activatePanel(activeId);
}

const liveDock: DeskDockPort = {
  readTabs: () => {
    const dock = useShellLayoutStore.getState().dockApi;
    if (!dock) return null;
    return { tabs: buildOpenTabs(dock.panels()), activeId: dock.activePanelId() };
  },
  replaceTabs: (tabs, activeId) => {
    const dock = useShellLayoutStore.getState().dockApi;
    if (!dock) return;
    // Measured by the desk switch benchmark.
    const started = performance.now();
    replaceDockTabs(dock, tabs, activeId);
    performance.measure?.('desk-switch-tabs', { start: started, end: performance.now() });
  },
};

// Until the page's watchlist store is connected, desks keep their lists in memory for this run.
let watchlistPort: DeskWatchlistPort = createMemoryWatchlistPort([{ id: 'local-default', name: 'Watchlist', symbols: [] }]);

/** Connects the desks to the page's watchlist store. */
export function setDeskWatchlistPort(port: DeskWatchlistPort): void {
  watchlistPort = port;
}

const watchlists: DeskWatchlistPort = {
  activeListId: () => watchlistPort.activeListId(),
  activeSymbols: () => watchlistPort.activeSymbols(),
  activateList: (id, name) => watchlistPort.activateList(id, name),
  fillActiveIfEmpty: (symbols) => watchlistPort.fillActiveIfEmpty(symbols),
};

function storedPinIds(): string[] {
  try {
    const parsed: unknown = JSON.parse(readString(DASHBOARD_KEYS.dashboardPins) ?? '[]');
    if (!Array.isArray(parsed)) return [];
    return parsed.flatMap((pin) => (typeof pin === 'object' && pin !== null && typeof (pin as { id?: unknown }).id === 'string' ? [(pin as { id: string }).id] : []));
  } catch {
    return [];
  }
}

export const useDeskStore = createDeskStore({
  signedIn: () => useAuthStore.getState().isAuthenticated,
  storage: {
    read: (key) => readString(key),
    write: (key, value) => writeString(key, value),
    remove: (key) => removeKey(key),
  },
  dock: liveDock,
  watchlists,
  pinIds: storedPinIds,
  validateTab: validateDescriptor,
  now: () => Date.now(),
  reportTooLarge: () => showToast({ kind: 'error', message: translate('desks.tooLarge') }),
  events: {
    workspaceSaved: (id) => sendPageEvent('vask:workspace-saved', { id }),
    applyTemplateLayout: (layouts) => sendPageEvent('vask:apply-template-layout', { layouts }),
  },
});

// The desk list and the active desk belong to the account: read when a session arrives, forgotten
// at sign-out (whose key wipe must not be followed by a fresh write for nobody).
registerSessionEffects({
  sessionApplied: () => useDeskStore.getState().reload(),
  signedOut: () => useDeskStore.getState().clear(),
});
