/**
 * Merging a server read of 50 lists × 200 symbols into the same local lists with 500 queued
 * operations, against copying the read alone (the floor: what any merge must at least do).
 */
import { bench, describe } from 'vitest';
import { mergeServerLists } from '../logic/merge';
import type { WatchlistOp } from '../logic/outbox';
import { groupFromServer } from '../logic/readers';
import type { ServerWatchlist } from '../logic/types';

const LISTS = 50;
const SYMBOLS = 200;
const OPS = 500;

const server: ServerWatchlist[] = Array.from({ length: LISTS }, (_, l) => ({
  id: `s${l}`,
  name: `List ${l}`,
  revision: 3,
  items: Array.from({ length: SYMBOLS }, (_, i) => ({
    id: `s${l}-i${i}`,
    symbol: `SYM${i}`,
    name: `Company ${i}`,
    assetType: 'STOCK',
    currentPrice: 100 + i,
    dayChangePercent: 0.5,
    currency: 'USD',
    exchange: 'NASDAQ',
  })),
}));
const local = server.map(groupFromServer);
const outbox: WatchlistOp[] = Array.from({ length: OPS }, (_, n): WatchlistOp => {
  const listId = `s${n % LISTS}`;
  if (n % 5 === 0) return { kind: 'removeItem', key: `k${n}`, listId, symbol: `SYM${n % SYMBOLS}` };
  if (n % 17 === 0) return { kind: 'setOrder', key: `k${n}`, listId, symbols: [`SYM${(n * 7) % SYMBOLS}`, `SYM${(n * 3) % SYMBOLS}`] };
  return { kind: 'addItem', key: `k${n}`, listId, symbol: `NEW${n}`, type: 'STOCK' };
});

describe(`merge ${LISTS} lists × ${SYMBOLS} symbols, ${OPS} queued operations`, () => {
  bench('copy of the server read (floor)', () => {
    server.map(groupFromServer);
  });
  bench('mergeServerLists', () => {
    mergeServerLists({ server, local, outbox });
  });
});
