import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SAVE_DEBOUNCE_MS, createShellLayoutStore, type ShellLayoutDeps } from './shellLayoutStore';
import { parseOpenTabs } from './panelRegistry';
import { MemoryDock, MemoryLayoutStorage } from './testing/memoryDock';

function setup(stored: Record<string, string> = {}, dockOptions?: ConstructorParameters<typeof MemoryDock>[0]) {
  const storage = new MemoryLayoutStorage(stored);
  const deps = {
    layoutStorage: storage,
    analytics: { track: vi.fn(), screenView: vi.fn(), emitReach: vi.fn() },
    announceIssue: vi.fn(),
    recordRecentlyViewed: vi.fn(),
    windowWidth: () => 1440,
  } satisfies ShellLayoutDeps;
  const store = createShellLayoutStore(deps);
  const dock = new MemoryDock(dockOptions);
  return { store, dock, storage, deps, attach: () => store.getState().attachDock(dock) };
}

const apple = { symbol: 'aapl', type: 'STOCK' as const, name: '' };

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('opening panels', () => {
  it('does nothing before the dock is ready', () => {
    const { store, deps } = setup();
    store.getState().openAssetTab(apple);
    store.getState().openPanel('settings');
    expect(deps.recordRecentlyViewed).not.toHaveBeenCalled();
    expect(store.getState().dockApi).toBeNull();
  });

  it('opens an asset once, normalized, and focuses it on the second request', () => {
    const { store, dock, deps, attach } = setup();
    attach();
    store.getState().openAssetTab(apple);
    store.getState().openPanel('settings');
    store.getState().openAssetTab({ ...apple, symbol: ' AAPL ' });
    expect(dock.panels().map((p) => [p.id, p.title])).toEqual([
      ['dashboard', 'Dashboard'],
      ['STOCK-AAPL', 'AAPL'],
      ['settings', 'Settings'],
    ]);
    expect(dock.panels()[1]?.params).toEqual({ asset: { symbol: 'AAPL', type: 'STOCK', name: 'AAPL' } });
    expect(dock.activePanelId()).toBe('STOCK-AAPL');
    expect(deps.analytics.track).toHaveBeenCalledTimes(1);
    expect(deps.analytics.track).toHaveBeenCalledWith('view_chart', { symbol: 'AAPL', asset_type: 'STOCK' });
    expect(deps.recordRecentlyViewed).toHaveBeenCalledTimes(2);
  });

  it('keeps the same symbol of two asset types apart', () => {
    const { store, dock, attach } = setup();
    attach();
    store.getState().openAssetTab(apple);
    store.getState().openAssetTab({ ...apple, type: 'CRYPTO' });
    expect(dock.panels().map((p) => p.id)).toEqual(['dashboard', 'STOCK-AAPL', 'CRYPTO-AAPL']);
  });

  it('adds into the given group, else the active one', () => {
    const { store, dock, attach } = setup();
    attach();
    store.getState().openPanel('status');
    dock.moveToNewGroup('status');
    store.getState().openAssetTab({ symbol: 'MSFT', type: 'STOCK', name: 'Microsoft' }, 'g1');
    store.getState().openPanel('research');
    expect(dock.panels().map((p) => [p.id, p.groupId])).toEqual([
      ['dashboard', 'g1'],
      ['STOCK-MSFT', 'g1'],
      ['research', 'g1'],
      ['status', 'g2'],
    ]);
  });

  it('opens by id: unknown ids and refused parameters do nothing, asset ids go through the asset opener', () => {
    const { store, dock, deps, attach } = setup();
    attach();
    const s = store.getState();
    s.openPanel('chart');
    s.openPanel('stock-AAPL');
    s.openPanel('STOCK-AAPL', { asset: { symbol: 'MSFT', type: 'STOCK', name: 'Microsoft' } });
    expect(dock.panels().map((p) => p.id)).toEqual(['dashboard']);
    s.openPanel('CRYPTO-BTC-USD');
    s.openPanel('STOCK-MSFT', { asset: { symbol: 'MSFT', type: 'STOCK', name: 'Microsoft' } });
    expect(dock.panels().map((p) => [p.id, p.title])).toEqual([
      ['dashboard', 'Dashboard'],
      ['CRYPTO-BTC-USD', 'BTC-USD'],
      ['STOCK-MSFT', 'MSFT'],
    ]);
    expect(dock.panels()[2]?.params).toEqual({ asset: { symbol: 'MSFT', type: 'STOCK', name: 'Microsoft' } });
    expect(deps.recordRecentlyViewed).toHaveBeenCalledTimes(2);
    expect(deps.analytics.track).toHaveBeenCalledWith('view_chart', { symbol: 'BTC-USD', asset_type: 'CRYPTO' });
  });

  // Every asset panel opened must come back at the next start, or the whole saved tab list is lost.
  it.each<[string, { symbol: string; type: string }, string | null]>([
    ['a name of the name map', { symbol: 'spx', type: 'STOCK' }, 'STOCK-^GSPC'],
    ['a forex quote symbol', { symbol: 'eurusd=x', type: 'FOREX' }, 'FOREX-EURUSD'],
    ['a class share', { symbol: 'brk.b', type: 'STOCK' }, 'STOCK-BRK.B'],
    ['a symbol with a blank inside', { symbol: 'BRK B', type: 'STOCK' }, null],
    ['a symbol with an ampersand', { symbol: 'AT&T', type: 'STOCK' }, null],
    ['an overlong symbol', { symbol: 'A'.repeat(25), type: 'STOCK' }, null],
    ['a symbol that normalizes again at restore', { symbol: 'EURUSD=X=X', type: 'FOREX' }, null],
    ['an unknown asset type', { symbol: 'SPY', type: 'ETF' }, null],
  ])('opens %s only as a panel the next start restores', (_name, input, opened) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const first = setup();
    first.attach();
    first.store.getState().openAssetTab({ symbol: 'MSFT', type: 'STOCK', name: 'Microsoft' });
    first.store.getState().openAssetTab({ ...input, name: '' } as Parameters<ShellLayoutDeps['recordRecentlyViewed']>[0]);
    const expected = ['dashboard', 'STOCK-MSFT', ...(opened ? [opened] : [])];
    expect(first.dock.panels().map((p) => p.id)).toEqual(expected);
    expect(first.deps.recordRecentlyViewed).toHaveBeenCalledTimes(expected.length - 1);
    expect(warn).toHaveBeenCalledTimes(opened ? 0 : 1);
    warn.mockRestore();
    vi.advanceTimersByTime(SAVE_DEBOUNCE_MS);
    expect(parseOpenTabs(first.storage.values.get('vask:openTabs')!)?.map((d) => d.id)).toEqual(expected);

    const next = setup(Object.fromEntries(first.storage.values));
    next.attach();
    expect(next.dock.panels().map((p) => p.id)).toEqual(expected);
  });

  it('closes, cycles and picks panels by position', () => {
    const { store, dock, attach } = setup();
    attach();
    const s = store.getState();
    s.openPanel('portfolio');
    s.openPanel('bot-portfolio');
    s.cycleActivePanel(1);
    expect(dock.activePanelId()).toBe('dashboard');
    s.cycleActivePanel(-1);
    expect(dock.activePanelId()).toBe('bot-portfolio');
    s.activatePanelAt(2);
    expect(dock.activePanelId()).toBe('portfolio');
    s.activatePanelAt(9);
    expect(dock.activePanelId()).toBe('portfolio');
    s.closeActiveTab();
    expect(dock.panels().map((p) => p.id)).toEqual(['dashboard', 'bot-portfolio']);
  });
});

describe('saving', () => {
  it('saves once, 300 ms after the last change', () => {
    const { store, storage, attach } = setup();
    attach();
    store.getState().openPanel('status');
    vi.advanceTimersByTime(SAVE_DEBOUNCE_MS - 1);
    store.getState().openPanel('settings');
    vi.advanceTimersByTime(SAVE_DEBOUNCE_MS - 1);
    expect(storage.writes).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(storage.writes).toEqual(['vask:dockLayout', 'vask:openTabs', 'vask:activeTab']);
    expect(JSON.parse(storage.values.get('vask:openTabs')!).map((d: { id: string }) => d.id)).toEqual(['dashboard', 'status', 'settings']);
    expect(storage.values.get('vask:activeTab')).toBe('settings');
  });

  it('does not save what the restore itself did', () => {
    const { storage, attach } = setup({ 'vask:openTabs': JSON.stringify([{ id: 'status', component: 'status', tabComponent: 'statusTab', title: 'Status', params: {} }]) });
    attach();
    vi.runAllTimers();
    expect(storage.writes).toEqual([]);
  });

  it('drops a pending save once the dock is gone', () => {
    const { store, storage, attach } = setup();
    attach();
    store.getState().openPanel('status');
    store.getState().detachDock();
    vi.runAllTimers();
    expect(storage.writes).toEqual([]);
  });

  it('announces a failed save, clears it on success and announces it again', () => {
    const { store, storage, deps, attach } = setup();
    attach();
    storage.failWrites.add('vask:openTabs');
    store.getState().openPanel('status');
    vi.runAllTimers();
    expect(store.getState().layoutSaveIssue).toBe('failed');
    store.getState().openPanel('settings');
    vi.runAllTimers();
    storage.failWrites.clear();
    store.getState().openPanel('research');
    vi.runAllTimers();
    expect(store.getState().layoutSaveIssue).toBeNull();
    storage.failWrites.add('vask:activeTab');
    store.getState().openPanel('portfolio');
    vi.runAllTimers();
    expect(deps.announceIssue.mock.calls).toEqual([['failed'], ['failed']]);
  });

  it('never overwrites a layout the dock rejected', () => {
    const tree = '{"groups":[{"id":"x","panels":[{"id":"status"}]}]}';
    const { store, storage, deps, dock, attach } = setup({ 'vask:dockLayout': tree }, { rejectTrees: true });
    attach();
    expect(dock.panels().map((p) => p.id)).toEqual(['dashboard']);
    expect(store.getState().layoutSaveIssue).toBe('kept');
    expect(deps.announceIssue).toHaveBeenCalledExactlyOnceWith('kept');
    store.getState().openPanel('status');
    store.getState().closeActiveTab();
    vi.runAllTimers();
    expect(storage.writes).toEqual([]);
    expect(storage.values.get('vask:dockLayout')).toBe(tree);
  });
});

describe('activation analytics', () => {
  it('sends a screen view for every activation and one reach per surface outside the restore', () => {
    const { store, deps, attach } = setup();
    attach();
    expect(deps.analytics.screenView).toHaveBeenCalledWith('dashboard');
    expect(deps.analytics.emitReach).not.toHaveBeenCalled();
    const s = store.getState();
    s.openAssetTab(apple);
    s.openAssetTab({ symbol: 'MSFT', type: 'STOCK', name: 'Microsoft' });
    s.openAssetTab({ symbol: 'BTC-USD', type: 'CRYPTO', name: 'Bitcoin' });
    s.openPanel('dashboard');
    s.openPanel('status');
    s.openPanel('status');
    expect(deps.analytics.emitReach.mock.calls).toEqual([
      ['asset', { assetType: 'STOCK' }],
      ['asset', { assetType: 'CRYPTO' }],
      ['dashboard', {}],
      ['status', {}],
    ]);
  });
});

describe('columns', () => {
  it('reads stored widths and flags, with defaults for the rest', () => {
    localStorage.setItem('vask:chatWidth', '900');
    localStorage.setItem('vask:sidebarCollapsed', 'true');
    localStorage.setItem('vask:activityRailCollapsed', 'yes');
    const s = setup().store.getState();
    expect([s.chatWidth, s.sidebarWidth, s.activityRailWidth]).toEqual([900, 240, 260]);
    expect([s.sidebarCollapsed, s.chatCollapsed, s.activityRailCollapsed]).toEqual([true, false, true]);
  });

  it('remembers folding by hand and re-applies the minimum panel width', () => {
    const { store, dock, attach } = setup();
    attach();
    store.getState().toggleSidebar();
    expect(localStorage.getItem('vask:sidebarCollapsed')).toBe('true');
    expect(sessionStorage.getItem('vask:explorerUserFolded')).toBe('1');
    expect(store.getState().sidebarManuallyOpened).toBe(false);
    expect(dock.minimumWidth).toBe(Math.min(520, 1440 - 300 - 24));
    store.getState().toggleSidebar();
    expect(sessionStorage.getItem('vask:explorerUserFolded')).toBeNull();
    expect(store.getState().sidebarManuallyOpened).toBe(true);
    store.getState().toggleActivityRail();
    expect([localStorage.getItem('vask:activityRailCollapsed'), store.getState().activityRailManuallyOpened]).toEqual(['false', true]);
  });

  it('folds by window width, sparing columns opened by hand', () => {
    const { store } = setup();
    store.getState().toggleChat();
    store.getState().toggleChat();
    store.getState().autoCollapse(1000);
    expect(store.getState().chatCollapsed).toBe(false);
    store.getState().autoCollapse(850);
    expect([store.getState().sidebarCollapsed, store.getState().chatCollapsed]).toEqual([true, false]);
    expect(localStorage.getItem('vask:sidebarCollapsed')).toBe('true');
  });

  it('opens the columns it folded once the window is wide again, but never a fold chosen by hand', () => {
    const { store } = setup();
    const folded = () => [store.getState().sidebarCollapsed, store.getState().chatCollapsed];
    store.getState().autoCollapse(850);
    expect(folded()).toEqual([true, true]);
    store.getState().autoCollapse(1000);
    expect(folded()).toEqual([false, true]);
    expect(localStorage.getItem('vask:sidebarCollapsed')).toBe('false');
    store.getState().autoCollapse(1400);
    expect(folded()).toEqual([false, false]);
    expect(localStorage.getItem('vask:chatCollapsed')).toBe('false');

    // Narrow again, the user folds the Explorer by hand (open, then fold): only the chat comes back.
    store.getState().autoCollapse(850);
    store.getState().toggleSidebar();
    store.getState().toggleSidebar();
    expect(store.getState().sidebarCollapsed).toBe(true);
    store.getState().autoCollapse(1400);
    expect(folded()).toEqual([true, false]);
  });

  it('a fold made for a narrow window is undone at the next wide start', () => {
    const first = setup().store;
    first.getState().autoCollapse(1000);
    expect(first.getState().chatCollapsed).toBe(true);
    const next = setup().store;
    expect(next.getState().chatCollapsed).toBe(true);
    next.getState().autoCollapse(1440);
    expect(next.getState().chatCollapsed).toBe(false);
    expect(localStorage.getItem('vask:auto-folded-columns')).toBeNull();
  });

  it('a layout chosen for a workspace is the user\'s own: widening opens nothing of it', () => {
    const { store } = setup();
    store.getState().autoCollapse(850);
    store.getState().setSidebarStates({ sidebarCollapsed: true, chatCollapsed: true, activityRailCollapsed: true });
    store.getState().autoCollapse(1440);
    expect(store.getState().getSidebarStates()).toEqual({ sidebarCollapsed: true, chatCollapsed: true, activityRailCollapsed: true });
  });

  it('sets all three folding states as chosen by hand', () => {
    const { store } = setup();
    store.getState().setSidebarStates({ sidebarCollapsed: true, chatCollapsed: true, activityRailCollapsed: false });
    expect(store.getState().getSidebarStates()).toEqual({ sidebarCollapsed: true, chatCollapsed: true, activityRailCollapsed: false });
    store.getState().autoCollapse(800);
    expect(store.getState().activityRailCollapsed).toBe(false);
    expect(localStorage.getItem('vask:chatCollapsed')).toBe('true');
  });

  it('stores widths as decimal text', () => {
    const { store } = setup();
    store.getState().setChatWidth(412.6);
    expect([store.getState().chatWidth, localStorage.getItem('vask:chatWidth')]).toEqual([413, '413']);
  });
});
