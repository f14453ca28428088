import { describe, expect, it } from 'vitest';
import { mergeServerLists } from './merge';
import type { WatchlistOp } from './outbox';
import type { ServerWatchlist, WatchlistGroup } from './types';

function server(id: string, name: string, symbols: string[], revision = 1): ServerWatchlist {
  return {
    id,
    name,
    revision,
    items: symbols.map((s) => ({ id: `${id}-${s}`, symbol: s, name: null, assetType: null, currentPrice: 1, dayChangePercent: 0, currency: null, exchange: null })),
  };
}

function local(id: string, name: string, symbols: string[], revision?: number): WatchlistGroup {
  return { id, name, symbols: symbols.map((s) => ({ symbol: s, name: s, type: 'STOCK' })), itemIdMap: {}, ...(revision === undefined ? {} : { revision }) };
}

const add = (listId: string, symbol: string, key = `k-${symbol}`): WatchlistOp => ({ kind: 'addItem', key, listId, symbol, type: 'STOCK' });
const remove = (listId: string, symbol: string): WatchlistOp => ({ kind: 'removeItem', key: `r-${symbol}`, listId, symbol });

const view = (groups: WatchlistGroup[]) => groups.map((g) => `${g.id}:${g.name}:${g.symbols.map((s) => s.symbol).join(',')}`);

describe('mergeServerLists', () => {
  it.each<{ name: string; server: ServerWatchlist[]; local: WatchlistGroup[]; outbox: WatchlistOp[]; expected: string[] }>([
    {
      name: 'server lists replace what the page had for them',
      server: [server('s1', 'Main', ['AAPL', 'MSFT'])],
      local: [local('s1', 'Main', ['AAPL'])],
      outbox: [],
      expected: ['s1:Main:AAPL,MSFT'],
    },
    {
      name: 'a queued add survives a read that does not have it yet',
      server: [server('s1', 'Main', ['AAPL'])],
      local: [local('s1', 'Main', ['AAPL', 'TSLA'])],
      outbox: [add('s1', 'TSLA')],
      expected: ['s1:Main:AAPL,TSLA'],
    },
    {
      name: 'a queued removal stays removed though the server still lists it',
      server: [server('s1', 'Main', ['AAPL', 'MSFT'])],
      local: [local('s1', 'Main', ['AAPL'])],
      outbox: [remove('s1', 'MSFT')],
      expected: ['s1:Main:AAPL'],
    },
    {
      name: 'another window\'s add and this window\'s removal both show',
      server: [server('s1', 'Main', ['AAPL', 'MSFT', 'NVDA'])],
      local: [local('s1', 'Main', ['AAPL', 'MSFT'])],
      outbox: [remove('s1', 'AAPL')],
      expected: ['s1:Main:MSFT,NVDA'],
    },
    {
      name: 'local and pending lists are kept after the server lists',
      server: [server('s1', 'Main', [])],
      local: [local('local-7', 'Offline', ['BTC-USD']), local('s1', 'Main', [])],
      outbox: [{ kind: 'createList', key: 'c', listId: 'local-7', name: 'Offline' }, add('local-7', 'BTC-USD')],
      expected: ['s1:Main:', 'local-7:Offline:BTC-USD'],
    },
    {
      name: 'a list deleted on the server goes unless a queued change is creating it',
      server: [server('s1', 'Main', [])],
      local: [local('s1', 'Main', []), local('s2', 'Gone', ['AAPL'])],
      outbox: [],
      expected: ['s1:Main:'],
    },
    {
      name: 'a reply older than the revision already seen is ignored for that list',
      server: [server('s1', 'Main', ['AAPL'], 3), server('s2', 'Other', ['ETH-USD'], 1)],
      local: [local('s1', 'Main', ['AAPL', 'MSFT'], 5), local('s2', 'Other', [], 1)],
      outbox: [],
      expected: ['s1:Main:AAPL,MSFT', 's2:Other:ETH-USD'],
    },
    {
      name: 'an empty server and no local list leaves one list',
      server: [],
      local: [local('s9', 'Old', ['AAPL'])],
      outbox: [],
      expected: ['local-main:Main:'],
    },
    {
      name: 'queued rename, order and delete apply on top',
      server: [server('s1', 'Main', ['AAPL', 'MSFT', 'TSLA']), server('s2', 'Temp', [])],
      local: [],
      outbox: [
        { kind: 'renameList', key: 'n', listId: 's1', name: 'Core' },
        { kind: 'setOrder', key: 'o', listId: 's1', symbols: ['TSLA', 'AAPL'] },
        { kind: 'deleteList', key: 'd', listId: 's2' },
      ],
      expected: ['s1:Core:TSLA,AAPL,MSFT'],
    },
  ])('$name', ({ server: s, local: l, outbox, expected }) => {
    expect(view(mergeServerLists({ server: s, local: l, outbox }))).toEqual(expected);
  });

  it('keeps server item ids and prices, and never doubles a symbol the queue adds again', () => {
    const merged = mergeServerLists({ server: [server('s1', 'Main', ['AAPL'])], local: [], outbox: [add('s1', 'AAPL'), add('s1', 'AAPL', 'k2')] });
    expect(merged[0]!.symbols).toHaveLength(1);
    expect(merged[0]!.itemIdMap).toEqual({ AAPL: 's1-AAPL' });
    expect(merged[0]!.symbols[0]!.price).toBe(1);
  });
});
