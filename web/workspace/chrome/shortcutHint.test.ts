import { describe, expect, it } from 'vitest';
import { hintOffered, nextHintStart } from './shortcutHint';

describe('shortcut hint', () => {
  it.each([
    [null, 1],
    ['2', 3],
    ['abc', 1],
    ['-4', 1],
  ])('stored start count %j gives start %d', (stored, start) => {
    expect(nextHintStart(stored)).toBe(start);
  });

  it.each([
    [1, false, false, true],
    [3, false, false, true],
    [4, false, false, false],
    [1, true, false, false],
    [1, false, true, false],
  ])('start %d, dismissed %s, touch only %s → offered %s', (start, dismissed, touchOnly, offered) => {
    expect(hintOffered(start, dismissed, touchOnly)).toBe(offered);
  });
});
