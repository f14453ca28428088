/**
 * The queue of watchlist changes not yet confirmed by the server. Each change is applied to the
 * local lists at once and joins the queue as one operation with its own Idempotency-Key; the
 * queue is sent in order. Replaying the queue over any copy of the lists (a server read, another
 * window's write) gives the user's view, because every operation is idempotent on the lists.
 */
import type { AssetType } from '../../market';
import type { WatchlistGroup, WatchlistItem } from './types';

export type WatchlistOp =
  | { kind: 'createList'; key: string; listId: string; name: string }
  | { kind: 'renameList'; key: string; listId: string; name: string }
  | { kind: 'deleteList'; key: string; listId: string }
  | { kind: 'addItem'; key: string; listId: string; symbol: string; type: AssetType; name?: string }
  /** `itemId` when known at the time of the removal (the list forgets it at once). */
  | { kind: 'removeItem'; key: string; listId: string; symbol: string; itemId?: string }
  | { kind: 'setOrder'; key: string; listId: string; symbols: string[] };

type OpBody = WatchlistOp extends infer O ? (O extends WatchlistOp ? Omit<O, 'key'> : never) : never;

export function makeOp(body: OpBody, key: string): WatchlistOp {
  return { ...body, key } as WatchlistOp;
}

const KINDS = new Set(['createList', 'renameList', 'deleteList', 'addItem', 'removeItem', 'setOrder']);

/** Stored queue; anything that is not an operation is dropped. */
export function readOutbox(value: unknown): WatchlistOp[] {
  if (!Array.isArray(value)) return [];
  return value.filter((op): op is WatchlistOp => {
    if (typeof op !== 'object' || op === null) return false;
    const o = op as Record<string, unknown>;
    if (!KINDS.has(o.kind as string) || typeof o.key !== 'string' || typeof o.listId !== 'string') return false;
    if ((o.kind === 'createList' || o.kind === 'renameList') && typeof o.name !== 'string') return false;
    if ((o.kind === 'addItem' || o.kind === 'removeItem') && typeof o.symbol !== 'string') return false;
    if (o.kind === 'setOrder' && !Array.isArray(o.symbols)) return false;
    return true;
  });
}

/** Puts the named symbols first, in that order; the others follow in their current order. */
export function orderItems(items: WatchlistItem[], symbols: string[]): WatchlistItem[] {
  const bySymbol = new Map(items.map((item) => [item.symbol, item]));
  const out: WatchlistItem[] = [];
  for (const symbol of symbols) {
    const item = bySymbol.get(symbol);
    if (item) {
      out.push(item);
      bySymbol.delete(symbol);
    }
  }
  for (const item of items) if (bySymbol.has(item.symbol)) out.push(item);
  return out;
}

/** Applies one operation to the lists (returns the same array when nothing changes). */
export function applyOp(groups: WatchlistGroup[], op: WatchlistOp): WatchlistGroup[] {
  const index = groups.findIndex((g) => g.id === op.listId);
  if (op.kind === 'createList') {
    if (index >= 0) return groups;
    return [...groups, { id: op.listId, name: op.name, symbols: [], itemIdMap: {} }];
  }
  if (index < 0) return groups;
  const group = groups[index]!;
  let next: WatchlistGroup | null = group;
  switch (op.kind) {
    case 'renameList':
      next = group.name === op.name ? group : { ...group, name: op.name };
      break;
    case 'deleteList':
      next = null;
      break;
    case 'addItem':
      if (group.symbols.some((s) => s.symbol === op.symbol)) return groups;
      next = { ...group, symbols: [...group.symbols, { symbol: op.symbol, name: op.name ?? op.symbol, type: op.type }] };
      break;
    case 'removeItem': {
      if (!group.symbols.some((s) => s.symbol === op.symbol)) return groups;
      const itemIdMap = { ...group.itemIdMap };
      delete itemIdMap[op.symbol];
      next = { ...group, symbols: group.symbols.filter((s) => s.symbol !== op.symbol), itemIdMap };
      break;
    }
    case 'setOrder': {
      const symbols = orderItems(group.symbols, op.symbols);
      if (symbols.every((s, i) => s === group.symbols[i])) return groups;
      next = { ...group, symbols };
      break;
    }
  }
  if (next === group) return groups;
  const out = groups.slice();
  if (next === null) out.splice(index, 1);
  else out[index] = next;
  return out;
}

interface Draft {
  group: WatchlistGroup;
  name: string;
  symbols: WatchlistItem[];
  listed: Set<string>;
  ids: Map<string, string>;
  changed: boolean;
}

/**
 * The queue applied in order, as `applyOp` one after another would, but on one working copy per
 * list: a long queue over large lists costs a pass per operation, not a copy of the lists.
 */
export function replayOps(groups: WatchlistGroup[], ops: readonly WatchlistOp[]): WatchlistGroup[] {
  if (ops.length === 0) return groups;
  const order = groups.map((g) => g.id);
  const byId = new Map(groups.map((g) => [g.id, g]));
  const drafts = new Map<string, Draft>();
  let structural = false;
  const draft = (id: string): Draft | null => {
    const existing = drafts.get(id);
    if (existing) return existing;
    const group = byId.get(id);
    if (!group) return null;
    const made: Draft = {
      group,
      name: group.name,
      symbols: group.symbols,
      listed: new Set(group.symbols.map((s) => s.symbol)),
      ids: new Map(Object.entries(group.itemIdMap)),
      changed: false,
    };
    drafts.set(id, made);
    return made;
  };
  const touch = (d: Draft) => {
    if (!d.changed) {
      d.symbols = d.symbols.slice();
      d.changed = true;
    }
  };
  for (const op of ops) {
    if (op.kind === 'createList') {
      if (byId.has(op.listId)) continue;
      byId.set(op.listId, { id: op.listId, name: op.name, symbols: [], itemIdMap: {} });
      order.push(op.listId);
      structural = true;
      continue;
    }
    if (op.kind === 'deleteList') {
      if (!byId.delete(op.listId)) continue;
      drafts.delete(op.listId);
      order.splice(order.indexOf(op.listId), 1);
      structural = true;
      continue;
    }
    const d = draft(op.listId);
    if (!d) continue;
    switch (op.kind) {
      case 'renameList':
        if (d.name !== op.name) {
          touch(d);
          d.name = op.name;
        }
        break;
      case 'addItem':
        if (d.listed.has(op.symbol)) break;
        touch(d);
        d.symbols.push({ symbol: op.symbol, name: op.name ?? op.symbol, type: op.type });
        d.listed.add(op.symbol);
        break;
      case 'removeItem':
        if (!d.listed.has(op.symbol)) break;
        touch(d);
        d.symbols = d.symbols.filter((s) => s.symbol !== op.symbol);
        d.listed.delete(op.symbol);
        d.ids.delete(op.symbol);
        break;
      case 'setOrder': {
        const symbols = orderItems(d.symbols, op.symbols);
        if (symbols.every((s, i) => s === d.symbols[i])) break;
        touch(d);
        d.symbols = symbols;
        break;
      }
    }
  }
  const changed = [...drafts.values()].some((d) => d.changed);
  if (!changed && !structural) return groups;
  return order.map((id) => {
    const d = drafts.get(id);
    const group = byId.get(id)!;
    if (!d || !d.changed) return group;
    return { ...group, name: d.name, symbols: d.symbols, itemIdMap: Object.fromEntries(d.ids) };
  });
}

/** The list got its server id: later operations name the new id. */
export function remapListId(ops: readonly WatchlistOp[], from: string, to: string): WatchlistOp[] {
  return ops.map((op) => (op.listId === from ? { ...op, listId: to } : op));
}

/** Lists named by queued operations (kept by a merge even when the server lacks them). */
export function pendingListIds(ops: readonly WatchlistOp[]): Set<string> {
  return new Set(ops.filter((op) => op.kind === 'createList').map((op) => op.listId));
}

/**
 * The operations that turn `current` into `symbols` on the server: removals, adds, then the
 * order (only when the result's order differs from what adds alone would give).
 */
export function diffSymbols(
  listId: string,
  current: WatchlistItem[],
  target: WatchlistItem[],
  newKey: () => string,
  itemIds: Record<string, string> = {},
): WatchlistOp[] {
  const wanted = new Set(target.map((t) => t.symbol));
  const had = new Set(current.map((c) => c.symbol));
  const ops: WatchlistOp[] = [];
  for (const item of current)
    if (!wanted.has(item.symbol)) {
      const itemId = itemIds[item.symbol];
      ops.push({ kind: 'removeItem', key: newKey(), listId, symbol: item.symbol, ...(itemId ? { itemId } : {}) });
    }
  for (const item of target)
    if (!had.has(item.symbol))
      ops.push({ kind: 'addItem', key: newKey(), listId, symbol: item.symbol, type: item.type, name: item.name });
  const afterAdds = [...current.filter((c) => wanted.has(c.symbol)).map((c) => c.symbol), ...target.filter((t) => !had.has(t.symbol)).map((t) => t.symbol)];
  const order = target.map((t) => t.symbol);
  if (order.some((s, i) => s !== afterAdds[i])) ops.push({ kind: 'setOrder', key: newKey(), listId, symbols: order });
  return ops;
}
