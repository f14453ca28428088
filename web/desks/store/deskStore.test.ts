import { describe, expect, it, vi } from 'vitest';
import { deriveLayouts, findTemplate, type DashboardLayouts } from '../../dashboard';
import type { PanelDescriptor } from '../../foundation/panels/panelProps';
import { DASHBOARD_KEYS, DOCK_KEYS, WORKSPACE_KEYS } from '../../foundation/storage/keys';
import { validateDescriptor } from '../../workspace';
import type { Workspace } from '../logic/workspaceModel';
import { createDeskStore, type DeskStoreDeps } from './deskStore';
import { createMemoryWatchlistPort, type DeskStorage, type DockTabs } from './ports';

class MemoryStorage implements DeskStorage {
  constructor(public values: Record<string, string> = {}) {}
  read(key: string) {
    return this.values[key] ?? null;
  }
  write(key: string, value: string) {
    this.values[key] = value;
    return true;
  }
  remove(key: string) {
    delete this.values[key];
  }
}

const asset = (symbol: string): PanelDescriptor => ({
  id: `STOCK-${symbol}`,
  component: 'asset',
  tabComponent: 'assetTab',
  title: symbol,
  params: { asset: { symbol, type: 'STOCK', name: symbol } },
});
const dashboardTab: PanelDescriptor = { id: 'dashboard', component: 'dashboard', tabComponent: 'dashboardTab', title: 'Dashboard', params: {} };

function desk(id: string, name: string, snapshot: Workspace['snapshot'] = {}): Workspace {
  return { id, name, createdAt: 1, updatedAt: 1, snapshot };
}

function setup(stored: Record<string, string> = {}, lists = [{ id: 'wl-main', name: 'Main', symbols: ['AAPL'] }], signedIn = true) {
  const storage = new MemoryStorage({ ...stored });
  let liveTabs: DockTabs | null = { tabs: [dashboardTab], activeId: 'dashboard' };
  const replaced: Array<{ tabs: readonly PanelDescriptor[]; activeId: string | null }> = [];
  const watchlists = createMemoryWatchlistPort(lists);
  const deps: DeskStoreDeps = {
    signedIn: () => signedIn,
    storage,
    dock: {
      readTabs: () => liveTabs,
      replaceTabs: (tabs, activeId) => {
        replaced.push({ tabs, activeId });
        liveTabs = { tabs: [...tabs], activeId };
      },
    },
    watchlists,
    pinIds: () => ['pin-1'],
    validateTab: validateDescriptor,
    now: () => Date.UTC(2026, 11, 17, 8, 0, 0),
    reportTooLarge: vi.fn(),
    events: { workspaceSaved: vi.fn(), applyTemplateLayout: vi.fn() },
  };
  const store = createDeskStore(deps);
  return { store, storage, deps, watchlists, replaced, setLive: (tabs: DockTabs | null) => (liveTabs = tabs) };
}

const stored = (workspaces: Workspace[], activeId?: string) => ({
  [WORKSPACE_KEYS.workspaces]: JSON.stringify(workspaces),
  ...(activeId ? { [WORKSPACE_KEYS.workspacesActive]: activeId } : {}),
});

const macro = deriveLayouts(findTemplate('macro')!.items);
const crypto = deriveLayouts(findTemplate('crypto')!.items);
const userLayout: DashboardLayouts = { lg: [{ i: 'news', x: 0, y: 0, w: 4, h: 6 }], md: [], sm: [] };

describe('loading desks', () => {
  it('creates the two first-run desks, none active, only when the key does not exist', () => {
    const { store, storage } = setup();
    expect(store.getState().workspaces.map((ws) => [ws.name, ws.icon, ws.snapshot.templateId])).toEqual([
      ['Macro desk', 'Globe', 'macro'],
      ['Crypto trader', 'Bitcoin', 'crypto'],
    ]);
    expect(store.getState().workspaces[1]!.snapshot.dashboardLayout).toEqual(crypto);
    expect(store.getState().activeId).toBeNull();
    expect(JSON.parse(storage.values[WORKSPACE_KEYS.workspaces]!)).toHaveLength(2);

    const empty = setup({ [WORKSPACE_KEYS.workspaces]: '[]' });
    expect(empty.store.getState().workspaces).toEqual([]);
  });

  it('reads and makes nothing while signed out; forgets the desks at sign-out without writing', () => {
    const { store, storage } = setup({}, undefined, false);
    expect(store.getState().workspaces).toEqual([]);
    expect(storage.values).toEqual({});
    store.getState().reload();
    expect(store.getState().workspaces).toHaveLength(2);
    storage.values = {};
    store.getState().clear();
    expect(store.getState()).toMatchObject({ workspaces: [], activeId: null });
    expect(storage.values).toEqual({});
  });

  it('drops malformed entries and an active id that names none of them', () => {
    const good = desk('ws-1', 'Mine');
    const { store } = setup({
      [WORKSPACE_KEYS.workspaces]: JSON.stringify([good, { id: 'ws-2', name: 'No dates', snapshot: {} }, { ...good, id: 'ws-3', snapshot: [] }, 'text']),
      [WORKSPACE_KEYS.workspacesActive]: 'ws-2',
    });
    expect(store.getState().workspaces.map((ws) => ws.id)).toEqual(['ws-1']);
    expect(store.getState().activeId).toBeNull();
  });
});

describe('switching desks', () => {
  it('never writes or removes the standalone layout; detaching returns to it', () => {
    const { store, storage } = setup({
      ...stored([desk('ws-a', 'A', { dashboardLayout: crypto }), desk('ws-b', 'B')]),
      [DASHBOARD_KEYS.dashboardLayout]: JSON.stringify(userLayout),
    });
    const before = storage.values[DASHBOARD_KEYS.dashboardLayout];
    store.getState().switchWorkspace('ws-a');
    expect(store.getState().layoutInForce()).toEqual({ layouts: crypto, source: 'desk' });
    store.getState().switchWorkspace('ws-b');
    // A desk without a layout of its own shows the standalone one, untouched.
    expect(store.getState().layoutInForce()).toEqual({ layouts: userLayout, source: 'standalone' });
    store.getState().switchWorkspace('ws-a');
    store.getState().detachWorkspace();
    expect(storage.values[DASHBOARD_KEYS.dashboardLayout]).toBe(before);
    expect(store.getState().layoutInForce()).toEqual({ layouts: userLayout, source: 'standalone' });
    expect(storage.values[WORKSPACE_KEYS.workspacesActive]).toBeUndefined();
  });

  it('activates the desk list and fills it only when empty, never removing symbols', () => {
    const lists = [
      { id: 'wl-main', name: 'Main', symbols: ['AAPL', 'MSFT'] },
      { id: 'wl-empty', name: 'Empty', symbols: [] },
    ];
    const desks = [
      desk('ws-full', 'Full', { preferredWatchlistId: 'wl-main', watchlistSymbols: ['BTC-USD'] }),
      desk('ws-empty', 'Empty', { preferredWatchlistId: 'wl-empty', watchlistSymbols: ['BTC-USD', 'ETH-USD'] }),
      desk('ws-gone', 'Gone list', { preferredWatchlistId: 'wl-deleted', watchlistSymbols: ['SPY'] }),
    ];
    const { store, watchlists } = setup(stored(desks), lists);
    store.getState().switchWorkspace('ws-full');
    expect(watchlists.activeListId()).toBe('wl-main');
    expect(watchlists.activeSymbols()).toEqual(['AAPL', 'MSFT']);
    store.getState().switchWorkspace('ws-empty');
    expect(watchlists.activeSymbols()).toEqual(['BTC-USD', 'ETH-USD']);
    store.getState().switchWorkspace('ws-gone');
    const created = watchlists.lists.find((l) => l.name === 'Gone list');
    expect(created?.symbols).toEqual(['SPY']);
    expect(store.getState().workspaces.find((ws) => ws.id === 'ws-gone')?.snapshot.preferredWatchlistId).toBe(created?.id);
    expect(watchlists.lists.find((l) => l.id === 'wl-main')?.symbols).toEqual(['AAPL', 'MSFT']);
  });

  it('restores only tabs the dock would accept, with the stored active tab', () => {
    const bad = { ...asset('MSFT'), component: 'chart' };
    const { store, replaced } = setup(stored([desk('ws-a', 'A', { activeTabs: [asset('AAPL'), bad as PanelDescriptor], activeTabId: 'STOCK-AAPL' })]));
    store.getState().switchWorkspace('ws-a');
    expect(replaced).toEqual([{ tabs: [asset('AAPL')], activeId: 'STOCK-AAPL' }]);
  });

  it.each([
    ['an exact name ignoring case', 'macro DESK', 'ws-2'],
    ['a prefix', 'mac', 'ws-1'],
    ['a part of the name', 'trad', 'ws-3'],
    ['nothing', 'zzz', null],
  ])('"/ws" finds %s', (_case, query, expected) => {
    const { store } = setup(stored([desk('ws-1', 'Macro desk old'), desk('ws-2', 'Macro desk'), desk('ws-3', 'Crypto trader')]));
    expect(store.getState().switchByName(query)).toBe(expected !== null);
    expect(store.getState().activeId).toBe(expected);
  });
});

describe('capturing', () => {
  it('reads the tabs of the live dock, not the stored list, and keeps only valid ones', () => {
    const { store, setLive } = setup({
      ...stored([desk('ws-a', 'A', { dashboardLayout: macro })], 'ws-a'),
      [DOCK_KEYS.openTabs]: JSON.stringify([dashboardTab]),
    });
    setLive({ tabs: [dashboardTab, asset('NVDA'), { ...asset('X'), params: [] } as unknown as PanelDescriptor], activeId: 'STOCK-NVDA' });
    const snapshot = store.getState().captureSnapshot();
    expect(snapshot).toEqual({
      dashboardLayout: macro,
      pinnedWidgetIds: ['pin-1'],
      watchlistSymbols: ['AAPL'],
      activeTabs: [dashboardTab, asset('NVDA')],
      activeTabId: 'STOCK-NVDA',
      preferredWatchlistId: 'wl-main',
    });
  });

  it('falls back to the stored tab list while no dock is attached', () => {
    const { store, setLive } = setup({ [WORKSPACE_KEYS.workspaces]: '[]', [DOCK_KEYS.openTabs]: JSON.stringify([asset('AMD')]), [DOCK_KEYS.activeTab]: '' });
    setLive(null);
    expect(store.getState().captureSnapshot()).toMatchObject({ activeTabs: [asset('AMD')], activeTabId: null });
  });

  it('saves into the active desk and announces it; nothing without one', () => {
    const { store, deps } = setup(stored([desk('ws-a', 'A')]));
    expect(store.getState().saveActiveWorkspace()).toBe(false);
    store.getState().switchTo('ws-a');
    expect(store.getState().saveActiveWorkspace()).toBe(true);
    expect(deps.events.workspaceSaved).toHaveBeenCalledWith('ws-a');
    expect(store.getState().getActive()?.snapshot.activeTabs).toEqual([dashboardTab]);
  });
});

describe('the snapshot size cap', () => {
  // 256 KiB counted in UTF-8 bytes: three-byte characters pass a character count but not this cap.
  const threeByteSymbols = (chars: number) => ['€'.repeat(chars)];
  it.each([
    ['ASCII just under the cap', ['A'.repeat(262_000)], true],
    ['300 KiB of ASCII', ['A'.repeat(300 * 1024)], false],
    ['100,000 three-byte characters', threeByteSymbols(100_000), false],
  ])('%s', (_case, symbols, accepted) => {
    const { store, storage, deps } = setup(stored([desk('ws-a', 'A')], 'ws-a'));
    const before = storage.values[WORKSPACE_KEYS.workspaces];
    expect(store.getState().createWorkspace('Big', { snapshot: { watchlistSymbols: symbols } }) !== '').toBe(accepted);
    expect(store.getState().updateSnapshot('ws-a', { watchlistSymbols: symbols })).toBe(accepted);
    if (!accepted) {
      expect(storage.values[WORKSPACE_KEYS.workspaces]).toBe(before);
      expect(store.getState().workspaces).toHaveLength(1);
      expect(deps.reportTooLarge).toHaveBeenCalledTimes(2);
    }
  });

  it('counts a snapshot that cannot be written as JSON as too large', () => {
    const { store, deps } = setup(stored([]));
    const cyclic: Record<string, unknown> = {};
    cyclic.self = cyclic;
    expect(store.getState().createWorkspace('Loop', { snapshot: { templateId: cyclic as unknown as string } })).toBe('');
    expect(deps.reportTooLarge).toHaveBeenCalledOnce();
  });

  it('refuses a save over the cap and keeps the desk as it was', () => {
    const { store, watchlists, deps } = setup(stored([desk('ws-a', 'A', { templateId: 'macro' })], 'ws-a'));
    watchlists.lists[0]!.symbols = ['X'.repeat(300 * 1024)];
    expect(store.getState().saveActiveWorkspace()).toBe(false);
    expect(store.getState().getActive()?.snapshot).toEqual({ templateId: 'macro' });
    expect(deps.events.workspaceSaved).not.toHaveBeenCalled();
  });
});

describe('applying a template', () => {
  type Row = [string, { create: boolean; desks: Workspace[]; active?: string; symbols: string[] }, { target: string; seeded: boolean }];
  const table: Row[] = [
    ['standalone: no desk active, no new desk', { create: false, desks: [], symbols: [] }, { target: 'standalone', seeded: true }],
    ['into the active desk', { create: false, desks: [desk('ws-a', 'A', { dashboardLayout: userLayout })], active: 'ws-a', symbols: [] }, { target: 'ws-a', seeded: true }],
    ['reuses the unchanged template desk', { create: true, desks: [desk('ws-c', 'Crypto trader', { templateId: 'crypto', dashboardLayout: crypto })], symbols: ['AAPL'] }, { target: 'ws-c', seeded: false }],
    ['makes a new desk when the template desk was rearranged', { create: true, desks: [desk('ws-c', 'Crypto trader', { templateId: 'crypto', dashboardLayout: userLayout })], symbols: [] }, { target: 'new', seeded: true }],
    ['makes a new desk when none came from the template', { create: true, desks: [desk('ws-m', 'Macro', { templateId: 'macro', dashboardLayout: macro })], symbols: [] }, { target: 'new', seeded: true }],
  ];
  it.each(table)('%s', (_case, given, expected) => {
    const lists = [{ id: 'wl-main', name: 'Main', symbols: given.symbols }];
    const { store, storage, deps, watchlists } = setup(stored(given.desks, given.active), lists);
    const result = store.getState().applyDashboardTemplate('crypto', { createWorkspace: given.create, seedWatchlistIfEmpty: true });
    expect(result?.watchlistSeeded).toBe(expected.seeded);
    expect(watchlists.activeSymbols()).toEqual(expected.seeded ? ['BTC-USD', 'ETH-USD', 'SOL-USD', 'AVAX-USD', 'LINK-USD'] : given.symbols);
    if (expected.target === 'standalone') {
      expect(result?.workspaceId).toBeNull();
      expect(JSON.parse(storage.values[DASHBOARD_KEYS.dashboardLayout]!)).toEqual(crypto);
      expect(storage.values[DASHBOARD_KEYS.dashboardLayoutSource]).toBe('template');
      expect(deps.events.applyTemplateLayout).toHaveBeenCalledWith(crypto);
      return;
    }
    expect(storage.values[DASHBOARD_KEYS.dashboardLayout]).toBeUndefined();
    const id = expected.target === 'new' ? result!.workspaceId! : expected.target;
    expect(result?.workspaceId).toBe(id);
    expect(store.getState().activeId).toBe(given.active ?? id);
    expect(store.getState().layoutInForce()).toEqual({ layouts: crypto, source: 'desk' });
    if (expected.target === 'new') {
      expect(store.getState().workspaces.find((ws) => ws.id === id)).toMatchObject({ name: 'Crypto Trader', icon: 'Bitcoin', snapshot: { templateId: 'crypto' } });
      // The rearranged desk keeps the user's work.
      for (const other of given.desks) expect(store.getState().workspaces.find((ws) => ws.id === other.id)?.snapshot).toEqual(other.snapshot);
    }
  });

  it('applying "Save as new workspace" twice reuses the first desk', () => {
    const { store } = setup(stored([]));
    const first = store.getState().applyDashboardTemplate('macro', { createWorkspace: true, seedWatchlistIfEmpty: false });
    const second = store.getState().applyDashboardTemplate('macro', { createWorkspace: true, seedWatchlistIfEmpty: false });
    expect(second?.workspaceId).toBe(first?.workspaceId);
    expect(store.getState().workspaces).toHaveLength(1);
  });

  it('answers null for an unknown template and changes nothing', () => {
    const { store, storage } = setup(stored([]));
    const before = { ...storage.values };
    expect(store.getState().applyDashboardTemplate('nope', { createWorkspace: true, seedWatchlistIfEmpty: true })).toBeNull();
    expect(storage.values).toEqual(before);
  });
});

describe('desk names and removal', () => {
  it('trims names, refuses bad ones and names an empty new desk', () => {
    const { store, storage } = setup(stored([desk('ws-a', 'A')]));
    const before = storage.values[WORKSPACE_KEYS.workspaces];
    for (const bad of ['   ', 'x'.repeat(49), 'a\u0000b', 'evil\u202Eexe']) {
      expect(store.getState().rename('ws-a', bad), JSON.stringify(bad)).toBe(false);
      if (bad.trim() !== '') expect(store.getState().createWorkspace(bad), JSON.stringify(bad)).toBe('');
    }
    expect(storage.values[WORKSPACE_KEYS.workspaces]).toBe(before);
    expect(store.getState().rename('ws-a', '  Swing  ')).toBe(true);
    expect(store.getState().workspaces[0]!.name).toBe('Swing');
    const id = store.getState().createWorkspace('  ');
    expect(store.getState().workspaces.find((ws) => ws.id === id)?.name).toBe('Untitled workspace');
  });

  it('deleting the active desk leaves none active', () => {
    const { store, storage } = setup(stored([desk('ws-a', 'A'), desk('ws-b', 'B')], 'ws-a'));
    store.getState().deleteWorkspace('ws-a');
    expect(store.getState().activeId).toBeNull();
    expect(storage.values[WORKSPACE_KEYS.workspacesActive]).toBeUndefined();
  });
});
