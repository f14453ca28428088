/**
 * The desk store: saved desks (workspaces), the active one, and the desk-level operations —
 * capture, switch, save, detach and applying a layout template. Every change is stored at once.
 *
 * The dashboard's standalone layout key belongs to the dashboard without a desk: a desk switch
 * never writes or removes it, so detaching returns to exactly the layout left there.
 */
import { create, type StoreApi, type UseBoundStore } from 'zustand';
import { deriveLayouts, findTemplate, isDashboardLayouts, type DashboardLayouts } from '../../dashboard';
import { DASHBOARD_KEYS, DOCK_KEYS, WORKSPACE_KEYS } from '../../foundation/storage/keys';
import type { PanelDescriptor } from '../../foundation/panels/panelProps';
import { planTemplateTarget, shouldSeedWatchlist } from '../logic/templateApply';
import { decideTodaySwitch } from '../logic/todaySwitch';
import {
  checkDeskName,
  fitsSnapshotCap,
  iconOf,
  makeWorkspaceId,
  matchWorkspaceByName,
  parseWorkspaces,
  UNTITLED_NAME,
  type Workspace,
  type WorkspaceSnapshot,
} from '../logic/workspaceModel';
import type { DeskDockPort, DeskStorage, DeskWatchlistPort } from './ports';

export interface ApplyTemplateOptions {
  createWorkspace: boolean;
  seedWatchlistIfEmpty: boolean;
}

export interface ApplyTemplateResult {
  templateId: string;
  workspaceId: string | null;
  watchlistSeeded: boolean;
}

export interface LayoutInForce {
  layouts: DashboardLayouts;
  /** The active desk's own layout, or the standalone one. */
  source: 'desk' | 'standalone';
}

export interface DeskState {
  workspaces: Workspace[];
  activeId: string | null;
  /** Raised whenever the standalone dashboard layout is written here, so readers look again. */
  standaloneRevision: number;

  getActive: () => Workspace | null;
  /** Returns the new id, or "" when the snapshot is over the cap. */
  createWorkspace: (name: string, options?: { icon?: string; snapshot?: WorkspaceSnapshot; activate?: boolean }) => string;
  /** Merges fields into a desk's snapshot; false (nothing changed) when the result is over the cap. */
  updateSnapshot: (id: string, partial: WorkspaceSnapshot) => boolean;
  deleteWorkspace: (id: string) => void;
  /** Marks a desk active (or none) without applying its snapshot; an unknown id is ignored. */
  switchTo: (id: string | null) => void;
  /** False when the name is refused: blank, over 48 characters or with control characters (nothing changes). */
  rename: (id: string, name: string) => boolean;

  captureSnapshot: () => WorkspaceSnapshot;
  /** Makes the desk active and applies its snapshot: watchlist, then tabs. */
  switchWorkspace: (id: string) => void;
  /** Captures the current state into the active desk; false without one or over the cap. */
  saveActiveWorkspace: () => boolean;
  detachWorkspace: () => void;
  applyDashboardTemplate: (templateId: string, options: ApplyTemplateOptions) => ApplyTemplateResult | null;
  /** "/ws <name>": switches to the best match; false when none matches. */
  switchByName: (name: string) => boolean;
  /** The once-a-day switch to the "Today" desk, run once per application start. */
  runTodayCheck: () => void;
  /** The layout the dashboard shows: the active desk's, else the standalone one, else none. */
  layoutInForce: () => LayoutInForce | null;
  /** Reads the desks of the signed-in account (making the first-run desks when it has none stored). */
  reload: () => void;
  /** Forgets the desks of an account that signed out, writing nothing. */
  clear: () => void;
}

export interface DeskStoreDeps {
  /** Desks belong to an account: nothing is read or made while nobody is signed in. */
  signedIn: () => boolean;
  storage: DeskStorage;
  dock: DeskDockPort;
  watchlists: DeskWatchlistPort;
  /** Ids of the dashboard's pinned results. */
  pinIds: () => string[];
  /** The dock's own check of a stored tab; a tab it refuses never enters a snapshot. */
  validateTab: (value: unknown) => PanelDescriptor | null;
  now: () => number;
  /** The error toast for a snapshot over the cap. */
  reportTooLarge: () => void;
  /** The in-page events this store sends. */
  events: {
    workspaceSaved: (id: string) => void;
    applyTemplateLayout: (layouts: DashboardLayouts) => void;
  };
}

function firstRunDesks(now: number, nextId: () => string): Workspace[] {
  const desk = (name: string, icon: string, templateId: 'macro' | 'crypto'): Workspace => ({
    id: nextId(),
    name,
    icon,
    createdAt: now,
    updatedAt: now,
    snapshot: { dashboardLayout: deriveLayouts(findTemplate(templateId)!.items), templateId, watchlistSymbols: [] },
  });
  return [desk('Macro desk', 'Globe', 'macro'), desk('Crypto trader', 'Bitcoin', 'crypto')];
}

function readTabsFromStorage(storage: DeskStorage, validateTab: DeskStoreDeps['validateTab']): { tabs: PanelDescriptor[]; activeId: string | null } {
  let tabs: PanelDescriptor[] = [];
  try {
    const parsed: unknown = JSON.parse(storage.read(DOCK_KEYS.openTabs) ?? '[]');
    if (Array.isArray(parsed)) tabs = parsed.map(validateTab).filter((tab): tab is PanelDescriptor => tab !== null);
  } catch {
    tabs = [];
  }
  const active = storage.read(DOCK_KEYS.activeTab);
  return { tabs, activeId: active ? active : null };
}

export function createDeskStore(deps: DeskStoreDeps): UseBoundStore<StoreApi<DeskState>> {
  let counter = 0;
  const nextId = () => makeWorkspaceId(deps.now(), ++counter);

  const load = (): Pick<DeskState, 'workspaces' | 'activeId'> => {
    const text = deps.storage.read(WORKSPACE_KEYS.workspaces);
    if (text === null) {
      const desks = firstRunDesks(deps.now(), nextId);
      deps.storage.write(WORKSPACE_KEYS.workspaces, JSON.stringify(desks));
      return { workspaces: desks, activeId: null };
    }
    const workspaces = parseWorkspaces(text) ?? [];
    const storedActive = deps.storage.read(WORKSPACE_KEYS.workspacesActive);
    const activeId = workspaces.some((ws) => ws.id === storedActive) ? storedActive : null;
    return { workspaces, activeId };
  };

  return create<DeskState>((set, get) => {
    const persist = (workspaces: Workspace[], activeId: string | null) => {
      set({ workspaces, activeId });
      deps.storage.write(WORKSPACE_KEYS.workspaces, JSON.stringify(workspaces));
      if (activeId === null) deps.storage.remove(WORKSPACE_KEYS.workspacesActive);
      else deps.storage.write(WORKSPACE_KEYS.workspacesActive, activeId);
    };

    const refuseTooLarge = (snapshot: WorkspaceSnapshot): boolean => {
      if (fitsSnapshotCap(snapshot)) return false;
      deps.reportTooLarge();
      return true;
    };

    const standaloneLayout = (): DashboardLayouts | null => {
      const text = deps.storage.read(DASHBOARD_KEYS.dashboardLayout);
      if (text === null) return null;
      try {
        const parsed: unknown = JSON.parse(text);
        return isDashboardLayouts(parsed) ? parsed : null;
      } catch {
        return null;
      }
    };

    const writeLayoutsInto = (id: string, layouts: DashboardLayouts): boolean => get().updateSnapshot(id, { dashboardLayout: layouts });

    return {
      ...(deps.signedIn() ? load() : { workspaces: [], activeId: null }),
      standaloneRevision: 0,

      getActive: () => get().workspaces.find((ws) => ws.id === get().activeId) ?? null,

      createWorkspace: (name, options = {}) => {
        const checked = checkDeskName(name);
        // A blank name becomes the default one; any other name the dialog would refuse is refused here too.
        if (!checked.ok && checked.reason !== 'blank') return '';
        const snapshot = options.snapshot ?? {};
        if (refuseTooLarge(snapshot)) return '';
        const now = deps.now();
        const workspace: Workspace = {
          id: nextId(),
          name: checked.ok ? checked.name : UNTITLED_NAME,
          icon: iconOf(options.icon ?? 'Layers'),
          createdAt: now,
          updatedAt: now,
          snapshot,
        };
        const workspaces = [...get().workspaces, workspace];
        persist(workspaces, options.activate ? workspace.id : get().activeId);
        return workspace.id;
      },

      updateSnapshot: (id, partial) => {
        const target = get().workspaces.find((ws) => ws.id === id);
        if (!target) return false;
        const snapshot = { ...target.snapshot, ...partial };
        if (refuseTooLarge(snapshot)) return false;
        const updated = { ...target, snapshot, updatedAt: deps.now() };
        persist(get().workspaces.map((ws) => (ws.id === id ? updated : ws)), get().activeId);
        return true;
      },

      deleteWorkspace: (id) => {
        const workspaces = get().workspaces.filter((ws) => ws.id !== id);
        if (workspaces.length === get().workspaces.length) return;
        persist(workspaces, get().activeId === id ? null : get().activeId);
      },

      switchTo: (id) => {
        if (id !== null && !get().workspaces.some((ws) => ws.id === id)) return;
        persist(get().workspaces, id);
      },

      rename: (id, name) => {
        const checked = checkDeskName(name);
        if (!checked.ok || !get().workspaces.some((ws) => ws.id === id)) return false;
        persist(get().workspaces.map((ws) => (ws.id === id ? { ...ws, name: checked.name, updatedAt: deps.now() } : ws)), get().activeId);
        return true;
      },

      captureSnapshot: () => {
        const snapshot: WorkspaceSnapshot = {};
        const layout = get().layoutInForce();
        if (layout) snapshot.dashboardLayout = layout.layouts;
        snapshot.pinnedWidgetIds = deps.pinIds();
        snapshot.watchlistSymbols = deps.watchlists.activeSymbols();
        // The live dock, not the stored list: the stored one lags behind the last change by the
        // save debounce. Each tab passes the dock's own check, so a switch can restore it.
        const live = deps.dock.readTabs() ?? readTabsFromStorage(deps.storage, deps.validateTab);
        snapshot.activeTabs = live.tabs.map(deps.validateTab).filter((tab): tab is PanelDescriptor => tab !== null);
        snapshot.activeTabId = live.activeId;
        const listId = deps.watchlists.activeListId();
        if (listId !== null) snapshot.preferredWatchlistId = listId;
        return snapshot;
      },

      switchWorkspace: (id) => {
        const workspace = get().workspaces.find((ws) => ws.id === id);
        if (!workspace) return;
        get().switchTo(id);
        const { snapshot } = workspace;
        if (snapshot.preferredWatchlistId) {
          const activeList = deps.watchlists.activateList(snapshot.preferredWatchlistId, workspace.name);
          if (activeList !== null && activeList !== snapshot.preferredWatchlistId) {
            // The desk's list was gone and a new one stands in for it from now on.
            get().updateSnapshot(id, { preferredWatchlistId: activeList });
          }
        }
        if (snapshot.watchlistSymbols && snapshot.watchlistSymbols.length > 0) deps.watchlists.fillActiveIfEmpty(snapshot.watchlistSymbols);
        if (Array.isArray(snapshot.activeTabs)) {
          const tabs = snapshot.activeTabs.map(deps.validateTab).filter((tab): tab is PanelDescriptor => tab !== null);
          deps.dock.replaceTabs(tabs, typeof snapshot.activeTabId === 'string' ? snapshot.activeTabId : null);
        }
      },

      saveActiveWorkspace: () => {
        const active = get().getActive();
        if (!active) return false;
        if (!get().updateSnapshot(active.id, get().captureSnapshot())) return false;
        deps.events.workspaceSaved(active.id);
        return true;
      },

      detachWorkspace: () => get().switchTo(null),

      applyDashboardTemplate: (templateId, options) => {
        const template = findTemplate(templateId);
        if (!template) return null;
        const layouts = deriveLayouts(template.items);
        const target = planTemplateTarget({
          templateId: template.id,
          layouts,
          createWorkspace: options.createWorkspace,
          workspaces: get().workspaces,
          activeId: get().activeId,
        });
        let workspaceId: string | null = null;
        switch (target.kind) {
          case 'reuse':
            if (!writeLayoutsInto(target.workspaceId, layouts)) return null;
            get().switchTo(target.workspaceId);
            workspaceId = target.workspaceId;
            break;
          case 'create': {
            const id = get().createWorkspace(template.name.en, { icon: template.icon, snapshot: { dashboardLayout: layouts, templateId: template.id }, activate: true });
            if (id === '') return null;
            workspaceId = id;
            break;
          }
          case 'active':
            if (!writeLayoutsInto(target.workspaceId, layouts)) return null;
            workspaceId = target.workspaceId;
            break;
          case 'standalone':
            deps.storage.write(DASHBOARD_KEYS.dashboardLayout, JSON.stringify(layouts));
            deps.storage.write(DASHBOARD_KEYS.dashboardLayoutSource, 'template');
            set({ standaloneRevision: get().standaloneRevision + 1 });
            deps.events.applyTemplateLayout(layouts);
            break;
        }
        let watchlistSeeded = false;
        if (shouldSeedWatchlist(options.seedWatchlistIfEmpty, template.watchlistSeed, deps.watchlists.activeSymbols())) {
          watchlistSeeded = deps.watchlists.fillActiveIfEmpty(template.watchlistSeed);
        }
        return { templateId: template.id, workspaceId, watchlistSeeded };
      },

      switchByName: (name) => {
        const match = matchWorkspaceByName(get().workspaces, name);
        if (!match) return false;
        get().switchWorkspace(match.id);
        return true;
      },

      runTodayCheck: () => {
        const decision = decideTodaySwitch({
          now: new Date(deps.now()),
          lastOpenDay: deps.storage.read(WORKSPACE_KEYS.lastAppOpenDay),
          autoloadDisabled: deps.storage.read(WORKSPACE_KEYS.todayAutoloadDisabled) === '1',
          workspaces: get().workspaces,
          activeId: get().activeId,
        });
        if (decision.storeDay !== null) deps.storage.write(WORKSPACE_KEYS.lastAppOpenDay, decision.storeDay);
        if (decision.switchTo !== null) get().switchWorkspace(decision.switchTo);
        deps.storage.write(WORKSPACE_KEYS.lastAppOpenTs, decision.openedAt);
      },

      layoutInForce: () => {
        const active = get().getActive();
        if (active?.snapshot.dashboardLayout && isDashboardLayouts(active.snapshot.dashboardLayout)) {
          return { layouts: active.snapshot.dashboardLayout, source: 'desk' };
        }
        const standalone = standaloneLayout();
        return standalone ? { layouts: standalone, source: 'standalone' } : null;
      },

      reload: () => set({ ...load(), standaloneRevision: get().standaloneRevision + 1 }),
      clear: () => set({ workspaces: [], activeId: null, standaloneRevision: get().standaloneRevision + 1 }),
    };
  });
}
