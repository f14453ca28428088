import { describe, expect, it } from 'vitest';
import { pushRecent, readRecents, type PaletteRecent } from './recents';

const entry = (id: string, executedAt: number): PaletteRecent => ({ id, kind: 'global', query: id, executedAt });

describe('readRecents', () => {
  it.each([
    ['absent', null, []],
    ['broken', '[{', []],
    ['not a list', '{"id":"x"}', []],
    ['entries without id or time dropped', JSON.stringify([{ id: 1, executedAt: 1 }, { id: 'a', executedAt: '2' }, entry('b', 3)]), [entry('b', 3)]],
    ['at most five', JSON.stringify([1, 2, 3, 4, 5, 6].map((n) => entry(`c${n}`, n))), [1, 2, 3, 4, 5].map((n) => entry(`c${n}`, n))],
  ])('%s', (_, text, recents) => {
    expect(readRecents(text)).toEqual(recents);
  });
});

describe('pushRecent', () => {
  it('puts a sixth command in front and drops the oldest', () => {
    const five = [5, 4, 3, 2, 1].map((n) => entry(`c${n}`, n));
    expect(pushRecent(five, entry('c6', 6)).map((r) => r.id)).toEqual(['c6', 'c5', 'c4', 'c3', 'c2']);
  });

  it('moves a re-run command to the front', () => {
    const three = [3, 2, 1].map((n) => entry(`c${n}`, n));
    expect(pushRecent(three, entry('c1', 9)).map((r) => [r.id, r.executedAt])).toEqual([['c1', 9], ['c3', 3], ['c2', 2]]);
  });
});
