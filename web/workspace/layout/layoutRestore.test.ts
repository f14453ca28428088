import { describe, expect, it } from 'vitest';
import { MemoryDock, MemoryLayoutStorage } from '../testing/memoryDock';
import { restoreLayout } from './layoutRestore';

const d = (id: string) =>
  id.includes('-') && id.toUpperCase() === id
    ? { id, component: 'asset', tabComponent: 'assetTab', title: id.split('-').slice(1).join('-'), params: {} }
    : { id, component: id, tabComponent: `${id}Tab`, title: id[0]!.toUpperCase() + id.slice(1), params: {} };

const tree = (...groups: string[][]) => JSON.stringify({ groups: groups.map((ids, i) => ({ id: `t${i}`, panels: ids.map((id) => ({ id, title: id })) })) });
const tabs = (...ids: string[]) => JSON.stringify(ids.map(d));

interface Case {
  name: string;
  stored: Record<string, string>;
  dock?: ConstructorParameters<typeof MemoryDock>[0];
  failReads?: string[];
  panels: string[];
  active: string | null;
  restored: boolean;
  untrusted: boolean;
  /** Keys still holding their original text afterwards. */
  kept?: string[];
  removed?: string[];
}

const cases: Case[] = [
  { name: 'nothing stored opens the Dashboard', stored: {}, panels: ['dashboard'], active: 'dashboard', restored: false, untrusted: false },
  {
    name: 'a tree with a matching list restores as saved',
    stored: { 'vask:dockLayout': tree(['dashboard', 'STOCK-AAPL'], ['settings']), 'vask:openTabs': tabs('dashboard', 'STOCK-AAPL', 'settings'), 'vask:activeTab': 'STOCK-AAPL' },
    panels: ['dashboard', 'STOCK-AAPL', 'settings'],
    active: 'STOCK-AAPL',
    restored: true,
    untrusted: false,
  },
  {
    name: 'panels missing from the list are removed and listed ones added',
    stored: { 'vask:dockLayout': tree(['dashboard', 'status']), 'vask:openTabs': tabs('dashboard', 'CRYPTO-BTC-USD') },
    panels: ['dashboard', 'CRYPTO-BTC-USD'],
    active: 'CRYPTO-BTC-USD',
    restored: true,
    untrusted: false,
  },
  {
    name: 'an invalid list leaves the tree alone',
    stored: { 'vask:dockLayout': tree(['status', 'portfolio']), 'vask:openTabs': JSON.stringify([{ ...d('STOCK-AAPL'), component: 'chart' }]), 'vask:activeTab': 'status' },
    panels: ['status', 'portfolio'],
    active: 'status',
    restored: true,
    untrusted: false,
  },
  {
    name: 'an unparsable tree is deleted and the list rebuilds the tabs',
    stored: { 'vask:dockLayout': '{not json', 'vask:openTabs': tabs('research', 'STOCK-MSFT'), 'vask:activeTab': 'research' },
    panels: ['research', 'STOCK-MSFT'],
    active: 'research',
    restored: true,
    untrusted: false,
    removed: ['vask:dockLayout'],
  },
  {
    name: 'an unparsable tree without a list gives the Dashboard, silently',
    stored: { 'vask:dockLayout': '{not json' },
    panels: ['dashboard'],
    active: 'dashboard',
    restored: false,
    untrusted: false,
    removed: ['vask:dockLayout'],
  },
  {
    name: 'a tree the dock rejects is kept and the list is used',
    stored: { 'vask:dockLayout': tree(['status']), 'vask:openTabs': tabs('portfolio', 'status') },
    dock: { rejectTrees: true },
    panels: ['portfolio', 'status'],
    active: 'status',
    restored: true,
    untrusted: true,
    kept: ['vask:dockLayout', 'vask:openTabs'],
  },
  {
    name: 'a rejected tree with an empty list falls back to the Dashboard',
    stored: { 'vask:dockLayout': tree(['status']), 'vask:openTabs': '[]' },
    dock: { rejectTrees: true },
    panels: ['dashboard'],
    active: 'dashboard',
    restored: false,
    untrusted: true,
    kept: ['vask:dockLayout'],
  },
  {
    name: 'unreadable storage is untrusted and gives the Dashboard',
    stored: { 'vask:dockLayout': tree(['status']) },
    failReads: ['vask:dockLayout', 'vask:openTabs'],
    panels: ['dashboard'],
    active: 'dashboard',
    restored: false,
    untrusted: true,
    kept: ['vask:dockLayout'],
  },
  {
    name: 'an unreadable active id still restores the tabs',
    stored: { 'vask:openTabs': tabs('settings', 'status') },
    failReads: ['vask:activeTab'],
    panels: ['settings', 'status'],
    active: 'status',
    restored: true,
    untrusted: true,
  },
  {
    name: 'a list that fails to rebuild clears the dock',
    stored: { 'vask:openTabs': tabs('settings', 'status') },
    dock: { failAdding: ['status'] },
    panels: ['dashboard'],
    active: 'dashboard',
    restored: false,
    untrusted: true,
  },
  {
    name: 'an id listed twice rebuilds once, where it was first listed',
    stored: { 'vask:openTabs': tabs('settings', 'STOCK-AAPL', 'status', 'settings'), 'vask:activeTab': 'settings' },
    panels: ['settings', 'STOCK-AAPL', 'status'],
    active: 'settings',
    restored: true,
    untrusted: false,
  },
  {
    name: 'a stored active id that is not open is ignored',
    stored: { 'vask:openTabs': tabs('settings', 'status'), 'vask:activeTab': 'portfolio' },
    panels: ['settings', 'status'],
    active: 'status',
    restored: true,
    untrusted: false,
  },
];

describe('restoreLayout', () => {
  it.each(cases)('$name', (c) => {
    const dock = new MemoryDock(c.dock);
    const storage = new MemoryLayoutStorage(c.stored);
    for (const key of c.failReads ?? []) storage.failReads.add(key);

    const outcome = restoreLayout(dock, storage);

    expect(outcome).toEqual({ restored: c.restored, untrusted: c.untrusted });
    expect(dock.panels().map((p) => p.id)).toEqual(c.panels);
    expect(dock.activePanelId()).toBe(c.active);
    for (const key of c.kept ?? []) expect(storage.values.get(key)).toBe(c.stored[key]);
    for (const key of c.removed ?? []) expect(storage.values.has(key)).toBe(false);
    expect(storage.writes).toEqual([]);
  });

  it('reconciles a panel listed twice with its first entry', () => {
    const dock = new MemoryDock();
    const first = { symbol: 'AAPL', type: 'STOCK', name: 'Apple Inc.' };
    const storage = new MemoryLayoutStorage({
      'vask:dockLayout': tree(['STOCK-AAPL', 'status']),
      'vask:openTabs': JSON.stringify([{ ...d('STOCK-AAPL'), params: { asset: first } }, d('status'), { ...d('STOCK-AAPL'), params: { asset: { ...first, name: 'Later' } } }]),
    });
    expect(restoreLayout(dock, storage)).toEqual({ restored: true, untrusted: false });
    expect(dock.panels().map((p) => [p.id, p.params])).toEqual([
      ['STOCK-AAPL', { asset: first }],
      ['status', {}],
    ]);
  });

  it('gives reconciled panels their stored parameters', () => {
    const dock = new MemoryDock();
    const asset = { symbol: 'AAPL', type: 'STOCK', name: 'Apple Inc.' };
    const storage = new MemoryLayoutStorage({
      'vask:dockLayout': tree(['STOCK-AAPL']),
      'vask:openTabs': JSON.stringify([{ ...d('STOCK-AAPL'), params: { asset } }]),
    });
    restoreLayout(dock, storage);
    expect(dock.panels()[0]?.params).toEqual({ asset });
  });
});
