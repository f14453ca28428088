import { describe, expect, it } from 'vitest';
import { migrateLegacy, readFolders, readServerLists, readStoredGroups } from './readers';

const item = (over: Record<string, unknown> = {}) => ({ id: 'i1', symbol: 'AAPL', name: 'Apple', assetType: 'STOCK', currentPrice: 10, dayChangePercent: 1, ...over });

describe('readServerLists', () => {
  it.each([
    { name: 'not an array', reply: { lists: [] } },
    { name: 'a list without items', reply: [{ id: 's1', name: 'Main' }] },
    { name: 'an item without symbol', reply: [{ id: 's1', name: 'Main', items: [item({ symbol: undefined })] }] },
    { name: 'a price that is not a number', reply: [{ id: 's1', name: 'Main', items: [item({ currentPrice: 'NaN' })] }] },
    { name: 'duplicate list ids', reply: [{ id: 's1', name: 'A', items: [] }, { id: 's1', name: 'B', items: [] }] },
    { name: 'duplicate item ids', reply: [{ id: 's1', name: 'A', items: [item(), item({ symbol: 'MSFT' })] }] },
  ])('refuses $name', ({ reply }) => {
    expect(readServerLists(reply)).toBeNull();
  });

  it('reads a good reply, a null price as no price', () => {
    const lists = readServerLists([{ id: 's1', name: 'Main', revision: 4, items: [item({ currentPrice: null })] }]);
    expect(lists).toEqual([
      { id: 's1', name: 'Main', revision: 4, items: [{ id: 'i1', symbol: 'AAPL', name: 'Apple', assetType: 'STOCK', currentPrice: null, dayChangePercent: 1, currency: null, exchange: null }] },
    ]);
  });
});

describe('stored state', () => {
  it('drops bad lists and items, normalizes symbols and infers types', () => {
    const groups = readStoredGroups([
      { id: 'a', name: 'A', symbols: [{ symbol: ' btc-usd ' }, 'eurusd', { symbol: '<b>' }, { symbol: 'BTC-USD' }], itemIdMap: { 'btc-usd': 'x', bad: 3 } },
      { id: 'a', name: 'dup' },
      { name: 'no id' },
    ]);
    expect(groups).toHaveLength(1);
    expect(groups[0]!.symbols.map((s) => `${s.symbol}/${s.type}`)).toEqual(['BTC-USD/CRYPTO', 'EURUSD/FOREX']);
    expect(groups[0]!.itemIdMap).toEqual({ 'BTC-USD': 'x' });
  });

  it('builds one list "Main" from the legacy keys', () => {
    expect(migrateLegacy([{ symbol: 'AAPL', name: 'Apple', type: 'STOCK' }], { AAPL: 'i9' }, 'srv-1')).toEqual({
      id: 'srv-1',
      name: 'Main',
      symbols: [{ symbol: 'AAPL', name: 'Apple', type: 'STOCK' }],
      itemIdMap: { AAPL: 'i9' },
    });
    expect(migrateLegacy(null, null, null).id).toBe('local-main');
  });

  it('reads folders from the wire with their defaults', () => {
    expect(readFolders([{ id: 'f', name: 'F', symbols: ['aapl', 'AAPL'] }], true)).toEqual([{ id: 'f', name: 'F', parentId: null, items: ['AAPL'], expanded: true }]);
    expect(readFolders('nope')).toBeNull();
  });
});
