import { describe, expect, it } from 'vitest';
import { hiddenTabIds } from './tabOverflow';

describe('tabs cut off by the strip', () => {
  const view = { left: 100, right: 400 };
  it.each([
    ['all inside', [{ id: 'a', left: 100, right: 250 }, { id: 'b', left: 250, right: 400 }], []],
    ['half past the right edge', [{ id: 'a', left: 100, right: 300 }, { id: 'b', left: 300, right: 450 }], ['b']],
    ['scrolled off to the left', [{ id: 'a', left: -60, right: 90 }, { id: 'b', left: 90, right: 240 }, { id: 'c', left: 240, right: 390 }], ['a', 'b']],
    ['sub-pixel overhang', [{ id: 'a', left: 99.5, right: 400.6 }], []],
  ])('%s', (_case, tabs, hidden) => {
    expect(hiddenTabIds(view, tabs)).toEqual(hidden);
  });
});
