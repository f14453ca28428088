/**
 * Merging a server read into the local lists. The server's lists are taken by id; a list whose
 * local copy has seen a newer revision keeps the local copy; lists only this page knows ("local-"
 * ids, lists the queue is creating) are kept; the queue is replayed on top; the result never has
 * fewer than one list. An empty local list that nothing is creating (the stand-in used before
 * the first read) is dropped.
 */
import { groupFromServer } from './readers';
import { pendingListIds, replayOps, type WatchlistOp } from './outbox';
import { fallbackList, isLocalId, type ServerWatchlist, type WatchlistGroup } from './types';

export interface MergeInput {
  server: readonly ServerWatchlist[];
  local: readonly WatchlistGroup[];
  outbox: readonly WatchlistOp[];
}

export function mergeServerLists({ server, local, outbox }: MergeInput): WatchlistGroup[] {
  const localById = new Map(local.map((g) => [g.id, g]));
  const merged: WatchlistGroup[] = [];
  const serverIds = new Set<string>();
  for (const list of server) {
    serverIds.add(list.id);
    const mine = localById.get(list.id);
    if (mine && (mine.revision ?? 0) > list.revision) {
      merged.push(mine);
      continue;
    }
    const fresh = groupFromServer(list);
    // Names and types the server does not know stay as the page had them.
    if (mine) {
      const known = new Map(mine.symbols.map((s) => [s.symbol, s]));
      fresh.symbols = fresh.symbols.map((s) => {
        const before = known.get(s.symbol);
        return before && s.name === s.symbol && before.name !== before.symbol ? { ...s, name: before.name } : s;
      });
    }
    merged.push(fresh);
  }
  const creating = pendingListIds(outbox);
  for (const group of local) {
    if (serverIds.has(group.id)) continue;
    // An empty stand-in ("local-main" before the first read) gives way to the server's lists.
    const holdsSomething = group.symbols.length > 0 || group.pendingSync === true;
    if (creating.has(group.id) || (isLocalId(group.id) && holdsSomething)) merged.push(group);
  }
  const result = replayOps(merged, outbox);
  return result.length > 0 ? result : [fallbackList()];
}

/** The active id kept when it is still there, else the first list's. */
export function keepActive(groups: readonly WatchlistGroup[], activeId: string | null): string | null {
  if (activeId !== null && groups.some((g) => g.id === activeId)) return activeId;
  return groups[0]?.id ?? null;
}
