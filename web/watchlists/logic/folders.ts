/**
 * The folder tree: changes as pure functions (so pending changes can be re-applied on top of a
 * newer server tree), cycle repair for trees read from outside, and cycle-safe walks.
 */
import type { WatchlistFolder } from './types';

export type FolderOp =
  | { kind: 'create'; id: string; name: string; parentId: string | null }
  | { kind: 'rename'; id: string; name: string }
  | { kind: 'delete'; id: string }
  | { kind: 'move'; id: string; parentId: string | null }
  | { kind: 'addSymbol'; id: string; symbol: string }
  | { kind: 'removeSymbol'; id: string; symbol: string }
  | { kind: 'toggle'; id: string };

/** True when `candidate` is `id` or lies below it (walking up from the candidate, cycle-safe). */
export function isSelfOrDescendant(folders: readonly WatchlistFolder[], id: string, candidate: string | null): boolean {
  const parentOf = new Map(folders.map((f) => [f.id, f.parentId]));
  const seen = new Set<string>();
  for (let at = candidate; at !== null && at !== undefined && !seen.has(at); at = parentOf.get(at) ?? null) {
    if (at === id) return true;
    seen.add(at);
  }
  return false;
}

/** Every folder below `id` (not `id` itself), cycle-safe. */
export function descendantsOf(folders: readonly WatchlistFolder[], id: string): Set<string> {
  const out = new Set<string>();
  let frontier = [id];
  while (frontier.length > 0) {
    const next: string[] = [];
    for (const f of folders)
      if (f.parentId !== null && frontier.includes(f.parentId) && !out.has(f.id) && f.id !== id) {
        out.add(f.id);
        next.push(f.id);
      }
    frontier = next;
  }
  return out;
}

export function applyFolderOp(folders: WatchlistFolder[], op: FolderOp): WatchlistFolder[] {
  const exists = folders.some((f) => f.id === op.id);
  const update = (fn: (f: WatchlistFolder) => WatchlistFolder) => folders.map((f) => (f.id === op.id ? fn(f) : f));
  switch (op.kind) {
    case 'create':
      if (exists) return folders;
      return [...folders, { id: op.id, name: op.name, parentId: folders.some((f) => f.id === op.parentId) ? op.parentId : null, items: [], expanded: true }];
    case 'rename':
      return exists ? update((f) => ({ ...f, name: op.name })) : folders;
    case 'delete': {
      if (!exists) return folders;
      const gone = descendantsOf(folders, op.id);
      gone.add(op.id);
      return folders.filter((f) => !gone.has(f.id));
    }
    case 'move':
      if (!exists) return folders;
      if (op.parentId !== null && (!folders.some((f) => f.id === op.parentId) || isSelfOrDescendant(folders, op.id, op.parentId)))
        return folders;
      return update((f) => ({ ...f, parentId: op.parentId }));
    case 'addSymbol':
      return exists ? update((f) => (f.items.includes(op.symbol) ? f : { ...f, items: [...f.items, op.symbol] })) : folders;
    case 'removeSymbol':
      return exists ? update((f) => ({ ...f, items: f.items.filter((s) => s !== op.symbol) })) : folders;
    case 'toggle':
      return exists ? update((f) => ({ ...f, expanded: !f.expanded })) : folders;
  }
}

export function applyFolderOps(folders: WatchlistFolder[], ops: readonly FolderOp[]): WatchlistFolder[] {
  return ops.reduce(applyFolderOp, folders);
}

/**
 * Trees read from storage or the server: a parent that does not exist, or a parent link that
 * closes a loop, becomes top level.
 */
export function repairFolderTree(folders: WatchlistFolder[]): WatchlistFolder[] {
  const ids = new Set(folders.map((f) => f.id));
  let out = folders.map((f) => (f.parentId !== null && !ids.has(f.parentId) ? { ...f, parentId: null } : f));
  for (const folder of out) {
    const parentOf = new Map(out.map((f) => [f.id, f.parentId]));
    const seen = new Set<string>([folder.id]);
    for (let at = parentOf.get(folder.id) ?? null; at !== null; at = parentOf.get(at) ?? null) {
      if (seen.has(at)) {
        out = out.map((f) => (f.id === folder.id ? { ...f, parentId: null } : f));
        break;
      }
      seen.add(at);
    }
  }
  return out;
}

/** Distinct symbols in a folder and its subfolders. */
export function folderSymbolCount(folders: readonly WatchlistFolder[], id: string): number {
  const members = new Set<string>();
  const below = descendantsOf(folders, id);
  below.add(id);
  for (const f of folders) if (below.has(f.id)) for (const s of f.items) members.add(s);
  return members.size;
}

export type WatchlistRow =
  | { kind: 'folder'; folder: WatchlistFolder; depth: number; count: number }
  | { kind: 'symbol'; symbol: string; depth: number; folderId: string | null };

/**
 * The watchlist section in display order: the folders as a tree, each expanded folder followed
 * by its symbols that are in the active list, then the symbols in no folder.
 */
export function watchlistRows(folders: readonly WatchlistFolder[], symbols: readonly string[]): WatchlistRow[] {
  const inList = new Set(symbols);
  const rows: WatchlistRow[] = [];
  const childrenOf = new Map<string | null, WatchlistFolder[]>();
  for (const f of folders) childrenOf.set(f.parentId, [...(childrenOf.get(f.parentId) ?? []), f]);
  const visited = new Set<string>();
  const walk = (parent: string | null, depth: number) => {
    for (const folder of childrenOf.get(parent) ?? []) {
      if (visited.has(folder.id)) continue;
      visited.add(folder.id);
      rows.push({ kind: 'folder', folder, depth, count: folderSymbolCount(folders, folder.id) });
      if (!folder.expanded) continue;
      for (const symbol of folder.items)
        if (inList.has(symbol)) rows.push({ kind: 'symbol', symbol, depth: depth + 1, folderId: folder.id });
      walk(folder.id, depth + 1);
    }
  };
  walk(null, 0);
  const filed = new Set(folders.flatMap((f) => f.items));
  for (const symbol of symbols) if (!filed.has(symbol)) rows.push({ kind: 'symbol', symbol, depth: 0, folderId: null });
  return rows;
}
