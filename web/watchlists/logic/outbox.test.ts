import { describe, expect, it } from 'vitest';
import { applyOp, diffSymbols, orderItems, readOutbox, remapListId, replayOps, type WatchlistOp } from './outbox';
import type { WatchlistGroup, WatchlistItem } from './types';

const items = (symbols: string[]): WatchlistItem[] => symbols.map((s) => ({ symbol: s, name: s, type: 'STOCK' }));
const symbolsOf = (list: WatchlistItem[]) => list.map((i) => i.symbol);

describe('orderItems', () => {
  it.each([
    { current: ['A', 'B', 'C'], order: ['C', 'A'], expected: ['C', 'A', 'B'] },
    { current: ['A', 'B'], order: ['X', 'B', 'B'], expected: ['B', 'A'] },
    { current: ['A', 'B'], order: [], expected: ['A', 'B'] },
  ])('$order over $current', ({ current, order, expected }) => {
    expect(symbolsOf(orderItems(items(current), order))).toEqual(expected);
  });
});

describe('diffSymbols', () => {
  let n = 0;
  const key = () => `k${(n += 1)}`;
  const kinds = (ops: WatchlistOp[]) =>
    ops.map((op) => (op.kind === 'setOrder' ? `order:${op.symbols.join(',')}` : 'symbol' in op ? `${op.kind}:${op.symbol}` : op.kind));

  it.each([
    { name: 'adds only', current: ['A'], target: ['A', 'B'], expected: ['addItem:B'] },
    { name: 'removals come first, then adds', current: ['A', 'B'], target: ['C', 'A'], expected: ['removeItem:B', 'addItem:C', 'order:C,A'] },
    { name: 'a new order alone', current: ['A', 'B'], target: ['B', 'A'], expected: ['order:B,A'] },
    { name: 'nothing to do', current: ['A', 'B'], target: ['A', 'B'], expected: [] },
    { name: 'emptying', current: ['A'], target: [], expected: ['removeItem:A'] },
  ])('$name', ({ current, target, expected }) => {
    const ops = diffSymbols('s1', items(current), items(target), key);
    expect(kinds(ops)).toEqual(expected);
    // Replaying the operations gives the target.
    const group: WatchlistGroup = { id: 's1', name: 'M', symbols: items(current), itemIdMap: {} };
    expect(symbolsOf(replayOps([group], ops)[0]!.symbols)).toEqual(target);
    expect(new Set(ops.map((op) => op.key)).size).toBe(ops.length);
  });
});

describe('operations', () => {
  const group: WatchlistGroup = { id: 'local-1', name: 'Main', symbols: items(['A']), itemIdMap: { A: 'i1' } };

  it('are idempotent: replaying the queue twice gives the same lists', () => {
    const ops: WatchlistOp[] = [
      { kind: 'addItem', key: '1', listId: 'local-1', symbol: 'B', type: 'STOCK' },
      { kind: 'removeItem', key: '2', listId: 'local-1', symbol: 'A' },
      { kind: 'createList', key: '3', listId: 'local-2', name: 'Two' },
    ];
    const once = replayOps([group], ops);
    expect(replayOps(once, ops)).toEqual(once);
    expect(once.map((g) => `${g.id}:${symbolsOf(g.symbols)}`)).toEqual(['local-1:B', 'local-2:']);
    expect(once[0]!.itemIdMap).toEqual({});
  });

  it('on a list that is not there change nothing', () => {
    const groups = [group];
    expect(applyOp(groups, { kind: 'addItem', key: 'x', listId: 'gone', symbol: 'Z', type: 'STOCK' })).toBe(groups);
  });

  it('follow a list to its server id', () => {
    const ops: WatchlistOp[] = [
      { kind: 'addItem', key: '1', listId: 'local-1', symbol: 'B', type: 'STOCK' },
      { kind: 'addItem', key: '2', listId: 'other', symbol: 'C', type: 'STOCK' },
    ];
    expect(remapListId(ops, 'local-1', 'srv').map((op) => op.listId)).toEqual(['srv', 'other']);
  });

  it('read from storage drops what is not an operation', () => {
    const stored = [
      { kind: 'addItem', key: 'a', listId: 's', symbol: 'A', type: 'STOCK' },
      { kind: 'addItem', key: 'b', listId: 's' },
      { kind: 'explode', key: 'c', listId: 's' },
      null,
      'text',
      { kind: 'setOrder', key: 'd', listId: 's', symbols: ['A'] },
    ];
    expect(readOutbox(stored).map((op) => op.key)).toEqual(['a', 'd']);
    expect(readOutbox({ not: 'a list' })).toEqual([]);
  });
});
