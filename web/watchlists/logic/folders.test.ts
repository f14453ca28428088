import { describe, expect, it } from 'vitest';
import { applyFolderOp, applyFolderOps, folderSymbolCount, repairFolderTree, watchlistRows, type FolderOp } from './folders';
import type { WatchlistFolder } from './types';

const f = (id: string, parentId: string | null, items: string[] = [], expanded = true): WatchlistFolder => ({ id, name: id, parentId, items, expanded });
const tree = [f('a', null), f('b', 'a'), f('c', 'b'), f('d', null)];
const parents = (folders: WatchlistFolder[]) => Object.fromEntries(folders.map((x) => [x.id, x.parentId]));

describe('folder moves', () => {
  it.each<{ name: string; op: FolderOp; expected: Record<string, string | null> }>([
    { name: 'onto another folder', op: { kind: 'move', id: 'd', parentId: 'c' }, expected: { a: null, b: 'a', c: 'b', d: 'c' } },
    { name: 'to the top level', op: { kind: 'move', id: 'c', parentId: null }, expected: { a: null, b: 'a', c: null, d: null } },
    { name: 'onto itself is ignored', op: { kind: 'move', id: 'a', parentId: 'a' }, expected: { a: null, b: 'a', c: 'b', d: null } },
    { name: 'into its own grandchild is ignored', op: { kind: 'move', id: 'a', parentId: 'c' }, expected: { a: null, b: 'a', c: 'b', d: null } },
    { name: 'onto a folder that does not exist is ignored', op: { kind: 'move', id: 'd', parentId: 'zz' }, expected: { a: null, b: 'a', c: 'b', d: null } },
  ])('$name', ({ op, expected }) => {
    expect(parents(applyFolderOp(tree, op))).toEqual(expected);
  });

  it('deleting a folder removes everything below it', () => {
    expect(applyFolderOp(tree, { kind: 'delete', id: 'a' }).map((x) => x.id)).toEqual(['d']);
  });

  it('re-applies pending changes on top of a newer tree', () => {
    const pending: FolderOp[] = [
      { kind: 'addSymbol', id: 'd', symbol: 'AAPL' },
      { kind: 'addSymbol', id: 'd', symbol: 'AAPL' },
      { kind: 'create', id: 'n', name: 'New Folder', parentId: 'gone' },
      { kind: 'rename', id: 'x', name: 'missing' },
    ];
    const newer = [...tree, f('e', null)];
    const result = applyFolderOps(newer, pending);
    expect(result.find((x) => x.id === 'd')!.items).toEqual(['AAPL']);
    expect(result.find((x) => x.id === 'n')!.parentId).toBeNull();
    expect(result.map((x) => x.id)).toEqual(['a', 'b', 'c', 'd', 'e', 'n']);
  });
});

describe('repairFolderTree', () => {
  it.each([
    { name: 'a two-folder loop', input: [f('a', 'b'), f('b', 'a')], roots: 1 },
    { name: 'a folder that is its own parent', input: [f('a', 'a')], roots: 1 },
    { name: 'a parent that does not exist', input: [f('a', 'zz'), f('b', 'a')], roots: 1 },
    { name: 'a longer loop hanging under a root', input: [f('r', null), f('a', 'c'), f('b', 'a'), f('c', 'b')], roots: 2 },
  ])('$name', ({ input, roots }) => {
    const repaired = repairFolderTree(input);
    expect(repaired.filter((x) => x.parentId === null)).toHaveLength(roots);
    // Every folder now reaches the top.
    const parentOf = new Map(repaired.map((x) => [x.id, x.parentId]));
    for (const folder of repaired) {
      let at: string | null = folder.id;
      for (let steps = 0; at !== null; steps++) {
        expect(steps).toBeLessThan(repaired.length + 1);
        at = parentOf.get(at) ?? null;
      }
    }
  });
});

describe('watchlist rows', () => {
  it('counts distinct symbols of a folder and its subfolders', () => {
    const folders = [f('p', null, ['AAPL']), f('s', 'p', ['AAPL', 'MSFT'])];
    expect(folderSymbolCount(folders, 'p')).toBe(2);
  });

  it('lists folders as a tree, their listed symbols, then the unfiled symbols', () => {
    const folders = [f('tech', null, ['AAPL', 'GONE']), f('chips', 'tech', ['NVDA']), f('closed', null, ['TSLA'], false)];
    const rows = watchlistRows(folders, ['AAPL', 'NVDA', 'TSLA', 'BTC-USD']);
    expect(rows.map((r) => (r.kind === 'folder' ? `F:${r.folder.id}@${r.depth}` : `${r.symbol}@${r.depth}`))).toEqual([
      'F:tech@0',
      'AAPL@1',
      'F:chips@1',
      'NVDA@2',
      'F:closed@0',
      'BTC-USD@0',
    ]);
  });

  it('walks a tree with a loop without hanging', () => {
    expect(watchlistRows([f('a', 'b'), f('b', 'a')], ['AAPL'])).toEqual([{ kind: 'symbol', symbol: 'AAPL', depth: 0, folderId: null }]);
  });
});
