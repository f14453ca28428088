/**
 * The shell-layout store: the live dock and everything that opens, focuses and closes its panels,
 * the saving of the layout after every change, and the side columns' widths and folding.
 * Panels are opened only through this store.
 */
import { create, type StoreApi, type UseBoundStore } from 'zustand';
import { analytics as pageAnalytics } from '../foundation/analytics';
import { CHROME_KEYS } from '../foundation/storage/keys';
import { readString, removeKey, writeString } from '../foundation/storage/storage';
import { normalizeAssetRef, type AssetRef } from '../market';
import type { DockEvent, DockHandle } from './dock/dockHandle';
import {
  COLUMN_IDS,
  COLUMN_LIMITS,
  columnsToAutoFold,
  columnsToAutoUnfold,
  minimumPanelWidth,
  readAutoFolded,
  readStoredFlag,
  readStoredWidth,
  type ColumnId,
  type ColumnsState,
} from './layout/columns';
import { restoreLayout } from './layout/layoutRestore';
import { issueAfterSave, saveLayout, type LayoutSaveIssue } from './layout/layoutSave';
import type { LayoutStorage } from './layout/layoutStorage';
import { assetDescriptor, parseAssetPanelId } from '../asset';
import type { PanelParams } from '../foundation/panels/panelProps';
import { panelKindOf, singletonDescriptor, validateDescriptor } from './panelRegistry';

export const SAVE_DEBOUNCE_MS = 300;

export interface SidebarStates {
  sidebarCollapsed: boolean;
  chatCollapsed: boolean;
  activityRailCollapsed: boolean;
}

export interface ShellLayoutState extends SidebarStates {
  dockApi: DockHandle | null;
  layoutSaveIssue: LayoutSaveIssue;
  sidebarWidth: number;
  chatWidth: number;
  activityRailWidth: number;
  sidebarManuallyOpened: boolean;
  chatManuallyOpened: boolean;
  activityRailManuallyOpened: boolean;

  /** Called once when the dock is ready: keeps the handle, listens to it and restores the layout. */
  attachDock: (dock: DockHandle) => void;
  /** Forgets the dock (unmount, sign-out). */
  detachDock: () => void;
  /**
   * Focuses the panel with this id, or adds it inside the active group. An asset panel id opens
   * through `openAssetTab` with the asset of `params` (else the one the id names).
   */
  openPanel: (id: string, params?: PanelParams) => void;
  openAssetTab: (asset: AssetRef, groupId?: string | null) => void;
  closeActiveTab: () => void;
  /** Activates the next (1) or previous (-1) panel, wrapping around. */
  cycleActivePanel: (step: 1 | -1) => void;
  /** Activates the n-th panel (1-based), if there is one. */
  activatePanelAt: (position: number) => void;

  toggleSidebar: () => void;
  toggleChat: () => void;
  toggleActivityRail: () => void;
  setSidebarWidth: (px: number) => void;
  setChatWidth: (px: number) => void;
  setActivityRailWidth: (px: number) => void;
  getSidebarStates: () => SidebarStates;
  setSidebarStates: (states: SidebarStates) => void;
  /** Folds the columns a narrow window has no room for, and opens again those it folded once there is. */
  autoCollapse: (windowWidth: number) => void;
  /** Re-applies the dock's minimum panel width for the current window and columns. */
  applyMinimumPanelWidth: () => void;
}

type AnalyticsPort = Pick<typeof pageAnalytics, 'track' | 'screenView' | 'emitReach'>;

export interface ShellLayoutDeps {
  layoutStorage: LayoutStorage;
  analytics: AnalyticsPort;
  /** Shows the warning for a new layout issue. */
  announceIssue: (issue: Exclude<LayoutSaveIssue, null>) => void;
  /** Records an opened asset in the recently viewed list. */
  recordRecentlyViewed: (asset: AssetRef) => void;
  windowWidth: () => number;
}

const WIDTH_FIELD = { sidebar: 'sidebarWidth', chat: 'chatWidth', activityRail: 'activityRailWidth' } as const;
const COLLAPSED_FIELD = { sidebar: 'sidebarCollapsed', chat: 'chatCollapsed', activityRail: 'activityRailCollapsed' } as const;
const MANUAL_FIELD = {
  sidebar: 'sidebarManuallyOpened',
  chat: 'chatManuallyOpened',
  activityRail: 'activityRailManuallyOpened',
} as const;
const WIDTH_KEY = { sidebar: CHROME_KEYS.sidebarWidth, chat: CHROME_KEYS.chatWidth, activityRail: CHROME_KEYS.activityRailWidth } as const;
const COLLAPSED_KEY = {
  sidebar: CHROME_KEYS.sidebarCollapsed,
  chat: CHROME_KEYS.chatCollapsed,
  activityRail: CHROME_KEYS.activityRailCollapsed,
} as const;
/** The user's own folding of a column, remembered for the window's life. */
const USER_FOLDED_KEY: Partial<Record<ColumnId, string>> = {
  sidebar: CHROME_KEYS.explorerUserFolded,
  chat: CHROME_KEYS.chatUserFolded,
};

function storedColumns() {
  const fields: Record<string, number | boolean> = {};
  for (const id of COLUMN_IDS) {
    const limits = COLUMN_LIMITS[id];
    fields[WIDTH_FIELD[id]] = readStoredWidth(readString(WIDTH_KEY[id]), limits.defaultWidth);
    fields[COLLAPSED_FIELD[id]] = readStoredFlag(readString(COLLAPSED_KEY[id]), limits.defaultCollapsed);
    fields[MANUAL_FIELD[id]] = false;
  }
  return fields as Pick<
    ShellLayoutState,
    (typeof WIDTH_FIELD)[ColumnId] | (typeof COLLAPSED_FIELD)[ColumnId] | (typeof MANUAL_FIELD)[ColumnId]
  >;
}

export function columnsOf(state: ShellLayoutState): ColumnsState {
  const columns = {} as ColumnsState;
  for (const id of COLUMN_IDS) {
    columns[id] = { width: state[WIDTH_FIELD[id]], collapsed: state[COLLAPSED_FIELD[id]], manuallyOpened: state[MANUAL_FIELD[id]] };
  }
  return columns;
}

/** The analytics reach key of a panel: its component, or one per asset type. */
function reachOf(panelId: string): { key: string; surface: string; properties: Record<string, unknown> } | null {
  const kind = panelKindOf(panelId);
  if (!kind) return null;
  const asset = parseAssetPanelId(panelId);
  if (asset) return { key: `asset:${asset.type}`, surface: kind.component, properties: { assetType: asset.type } };
  return { key: kind.component, surface: kind.component, properties: {} };
}

export function createShellLayoutStore(deps: ShellLayoutDeps): UseBoundStore<StoreApi<ShellLayoutState>> {
  // Per page run: once storage is untrusted nothing is saved until the page reloads.
  let storageUntrusted = false;
  let restoring = false;
  let saveTimer: ReturnType<typeof setTimeout> | null = null;
  let unsubscribe: (() => void) | null = null;
  const reached = new Set<string>();
  // Columns folded only because the window was narrow; they open again once it is wide enough.
  let autoFolded = readAutoFolded(readString(CHROME_KEYS.autoFoldedColumns));
  const setAutoFolded = (next: ColumnId[]) => {
    if (next.length === autoFolded.length && next.every((id) => autoFolded.includes(id))) return;
    autoFolded = next;
    if (next.length === 0) removeKey(CHROME_KEYS.autoFoldedColumns);
    else writeString(CHROME_KEYS.autoFoldedColumns, JSON.stringify(next));
  };

  return create<ShellLayoutState>((set, get) => {
    const setIssue = (issue: LayoutSaveIssue) => {
      if (get().layoutSaveIssue === issue) return;
      set({ layoutSaveIssue: issue });
      if (issue !== null) deps.announceIssue(issue);
    };

    const scheduleSave = (dock: DockHandle) => {
      if (restoring || storageUntrusted) return;
      if (saveTimer !== null) clearTimeout(saveTimer);
      saveTimer = setTimeout(() => {
        saveTimer = null;
        if (get().dockApi !== dock || storageUntrusted) return;
        setIssue(issueAfterSave(get().layoutSaveIssue, saveLayout(dock, deps.layoutStorage)));
      }, SAVE_DEBOUNCE_MS);
    };

    const onActivated = (panelId: string) => {
      deps.analytics.screenView(panelId);
      if (restoring) return;
      const reach = reachOf(panelId);
      if (!reach || reached.has(reach.key)) return;
      reached.add(reach.key);
      deps.analytics.emitReach(reach.surface, reach.properties);
    };

    const onDockEvent = (dock: DockHandle, event: DockEvent) => {
      if (event.type === 'active-panel' && event.panelId) onActivated(event.panelId);
      scheduleSave(dock);
    };

    const openSingle = (id: string) => {
      const dock = get().dockApi;
      const descriptor = singletonDescriptor(id);
      if (!dock || !descriptor) return;
      if (dock.hasPanel(id)) dock.activatePanel(id);
      else dock.addPanel(descriptor, { groupId: dock.activeGroupId() });
    };

    const applyMinimumPanelWidth = () => {
      get().dockApi?.setMinimumPanelWidth(minimumPanelWidth(deps.windowWidth(), columnsOf(get())));
    };

    const writeCollapsed = (id: ColumnId, collapsed: boolean) => {
      writeString(COLLAPSED_KEY[id], collapsed ? 'true' : 'false');
    };

    const toggle = (id: ColumnId) => {
      const wasCollapsed = get()[COLLAPSED_FIELD[id]];
      const collapsed = !wasCollapsed;
      set({ [COLLAPSED_FIELD[id]]: collapsed, [MANUAL_FIELD[id]]: wasCollapsed } as Partial<ShellLayoutState>);
      writeCollapsed(id, collapsed);
      setAutoFolded(autoFolded.filter((c) => c !== id));
      const userKey = USER_FOLDED_KEY[id];
      if (userKey) {
        if (collapsed) writeString(userKey, '1', 'session');
        else removeKey(userKey, 'session');
      }
      applyMinimumPanelWidth();
    };

    const setWidth = (id: ColumnId, px: number) => {
      if (!Number.isFinite(px)) return;
      const width = Math.round(px);
      set({ [WIDTH_FIELD[id]]: width } as Partial<ShellLayoutState>);
      writeString(WIDTH_KEY[id], String(width));
    };

    return {
      dockApi: null,
      layoutSaveIssue: null,
      ...storedColumns(),

      attachDock: (dock) => {
        if (get().dockApi === dock) return;
        get().detachDock();
        set({ dockApi: dock });
        unsubscribe = dock.subscribe((event) => onDockEvent(dock, event));
        restoring = true;
        try {
          const outcome = restoreLayout(dock, deps.layoutStorage);
          if (outcome.untrusted) storageUntrusted = true;
        } finally {
          restoring = false;
        }
        if (storageUntrusted) setIssue('kept');
        applyMinimumPanelWidth();
      },

      detachDock: () => {
        unsubscribe?.();
        unsubscribe = null;
        if (saveTimer !== null) clearTimeout(saveTimer);
        saveTimer = null;
        if (get().dockApi !== null) set({ dockApi: null });
      },

      openAssetTab: (asset, groupId) => {
        const dock = get().dockApi;
        if (!dock) return;
        const normalized = normalizeAssetRef(asset);
        if (normalized.symbol === '') return;
        // Checked as the next start will check it: one tab it refuses would discard every saved tab.
        const descriptor = validateDescriptor(assetDescriptor(normalized));
        if (!descriptor) {
          console.warn('[Vask:layout] not opening an asset panel for an unusable asset:', normalized.type, normalized.symbol);
          return;
        }
        deps.recordRecentlyViewed(normalized);
        if (dock.hasPanel(descriptor.id)) {
          dock.activatePanel(descriptor.id);
          return;
        }
        deps.analytics.track('view_chart', { symbol: normalized.symbol, asset_type: normalized.type });
        dock.addPanel(descriptor, { groupId: groupId ?? dock.activeGroupId() });
      },
      openPanel: (id, params = {}) => {
        const kind = panelKindOf(id);
        if (!kind) return;
        if (kind.instances.kind === 'single') {
          openSingle(id);
          return;
        }
        const checked = parseAssetPanelId(id) ? kind.instances.checkParams(id, params) : null;
        if (checked) get().openAssetTab(checked.asset as AssetRef);
      },

      closeActiveTab: () => {
        const dock = get().dockApi;
        const active = dock?.activePanelId();
        if (dock && active) dock.removePanel(active);
      },

      cycleActivePanel: (step) => {
        const dock = get().dockApi;
        if (!dock) return;
        const ids = dock.panels().map((p) => p.id);
        if (ids.length === 0) return;
        const index = ids.indexOf(dock.activePanelId() ?? '');
        const next = index < 0 ? 0 : (index + step + ids.length) % ids.length;
        dock.activatePanel(ids[next]!);
      },

      activatePanelAt: (position) => {
        const dock = get().dockApi;
        const id = dock?.panels()[position - 1]?.id;
        if (dock && id) dock.activatePanel(id);
      },

      toggleSidebar: () => toggle('sidebar'),
      toggleChat: () => toggle('chat'),
      toggleActivityRail: () => toggle('activityRail'),
      setSidebarWidth: (px) => setWidth('sidebar', px),
      setChatWidth: (px) => setWidth('chat', px),
      setActivityRailWidth: (px) => setWidth('activityRail', px),

      getSidebarStates: () => {
        const { sidebarCollapsed, chatCollapsed, activityRailCollapsed } = get();
        return { sidebarCollapsed, chatCollapsed, activityRailCollapsed };
      },

      setSidebarStates: (states) => {
        set({
          ...states,
          sidebarManuallyOpened: true,
          chatManuallyOpened: true,
          activityRailManuallyOpened: true,
        });
        for (const id of COLUMN_IDS) writeCollapsed(id, states[COLLAPSED_FIELD[id]]);
        setAutoFolded([]);
        applyMinimumPanelWidth();
      },

      autoCollapse: (windowWidth) => {
        const columns = columnsOf(get());
        const fold = columnsToAutoFold(windowWidth, columns);
        const unfold = columnsToAutoUnfold(windowWidth, columns, autoFolded);
        if (fold.length + unfold.length > 0) {
          set(Object.fromEntries([
            ...fold.map((id) => [COLLAPSED_FIELD[id], true]),
            ...unfold.map((id) => [COLLAPSED_FIELD[id], false]),
          ]) as Partial<ShellLayoutState>);
          for (const id of fold) writeCollapsed(id, true);
          for (const id of unfold) writeCollapsed(id, false);
          setAutoFolded([...autoFolded.filter((id) => !unfold.includes(id)), ...fold]);
        }
        applyMinimumPanelWidth();
      },

      applyMinimumPanelWidth,
    };
  });
}
