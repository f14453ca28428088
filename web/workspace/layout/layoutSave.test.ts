import { describe, expect, it } from 'vitest';
import { MemoryDock, MemoryLayoutStorage } from '../testing/memoryDock';
import { buildOpenTabs, issueAfterSave, saveLayout } from './layoutSave';

describe('buildOpenTabs', () => {
  it('keeps registered kinds in order with the registry’s components', () => {
    const list = buildOpenTabs([
      { id: 'STOCK-AAPL', title: 'AAPL', params: { asset: { symbol: 'AAPL' } }, groupId: 'g1' },
      { id: 'chart', title: 'Chart', params: {}, groupId: 'g1' },
      { id: 'bot-portfolio', title: undefined, params: undefined, groupId: 'g2' },
    ]);
    expect(list).toEqual([
      { id: 'STOCK-AAPL', component: 'asset', tabComponent: 'assetTab', title: 'AAPL', params: { asset: { symbol: 'AAPL' } } },
      { id: 'bot-portfolio', component: 'botPortfolio', tabComponent: 'botPortfolioTab', title: 'bot-portfolio', params: {} },
    ]);
  });
});

describe('saveLayout', () => {
  it('writes the tree, the list and the active id, in that order', () => {
    const dock = new MemoryDock();
    dock.addPanel({ id: 'status', component: 'status', tabComponent: 'statusTab', title: 'Status', params: {} });
    const storage = new MemoryLayoutStorage();
    expect(saveLayout(dock, storage)).toBe(true);
    expect(storage.writes).toEqual(['vask:dockLayout', 'vask:openTabs', 'vask:activeTab']);
    expect(JSON.parse(storage.values.get('vask:dockLayout')!)).toEqual(dock.serialize());
    expect(storage.values.get('vask:activeTab')).toBe('status');
  });

  it('stores the empty string when nothing is active', () => {
    const storage = new MemoryLayoutStorage();
    saveLayout(new MemoryDock(), storage);
    expect(storage.values.get('vask:activeTab')).toBe('');
    expect(storage.values.get('vask:openTabs')).toBe('[]');
  });

  it('runs the later writes after a failed one and reports the failure', () => {
    const storage = new MemoryLayoutStorage();
    storage.failWrites.add('vask:dockLayout');
    expect(saveLayout(new MemoryDock(), storage)).toBe(false);
    expect([...storage.values.keys()]).toEqual(['vask:openTabs', 'vask:activeTab']);
  });
});

describe('issueAfterSave', () => {
  it.each([
    [null, true, null],
    [null, false, 'failed'],
    ['failed', false, 'failed'],
    ['failed', true, null],
  ] as const)('%s after a save that succeeded=%s → %s', (current, ok, next) => {
    expect(issueAfterSave(current, ok)).toBe(next);
  });
});
