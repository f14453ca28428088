import { describe, expect, it } from 'vitest';
import { columnsToAutoFold, draggedWidth, minimumPanelWidth, readStoredFlag, readStoredWidth, type ColumnsState } from './columns';

const columns = (over: Partial<Record<keyof ColumnsState, Partial<ColumnsState['chat']>>> = {}): ColumnsState => ({
  sidebar: { width: 240, collapsed: false, manuallyOpened: false, ...over.sidebar },
  chat: { width: 300, collapsed: false, manuallyOpened: false, ...over.chat },
  activityRail: { width: 260, collapsed: true, manuallyOpened: false, ...over.activityRail },
});

describe('stored column values', () => {
  it.each([
    ['350', 350],
    ['900', 900],
    ['312.5', 312.5],
    [null, 240],
    ['', 240],
    ['wide', 240],
    ['-5', 240],
    ['0', 240],
    ['1e3', 240],
  ])('width %j reads as %d', (text, width) => {
    expect(readStoredWidth(text, 240)).toBe(width);
  });

  it.each([
    ['true', true],
    ['false', false],
    ['yes', true],
    [null, true],
  ])('flag %j reads as %s with default true', (text, value) => {
    expect(readStoredFlag(text, true)).toBe(value);
  });
});

describe('draggedWidth', () => {
  it.each([
    ['sidebar', 240, 60, 300],
    ['sidebar', 240, -200, 180],
    ['chat', 300, 50, 280],
    ['chat', 300, -100, 400],
    ['chat', 900, 0, 600],
    ['chat', 900, 40, 560],
    ['activityRail', 260, -500, 420],
  ] as const)('%s from %d moved %d → %d', (column, start, travel, width) => {
    expect(draggedWidth(column, start, travel)).toBe(width);
  });
});

describe('columnsToAutoFold', () => {
  it.each([
    ['wide window', 1400, columns(), []],
    ['medium window folds the chat', 1000, columns(), ['chat']],
    ['medium window spares a chat opened by hand', 1000, columns({ chat: { manuallyOpened: true } }), []],
    ['narrow window folds every open column', 850, columns({ activityRail: { collapsed: false } }), ['sidebar', 'chat', 'activityRail']],
    ['narrow window spares columns opened by hand', 850, columns({ sidebar: { manuallyOpened: true } }), ['chat']],
    ['already folded columns stay out', 850, columns({ chat: { collapsed: true } }), ['sidebar']],
  ])('%s', (_, width, state, folded) => {
    expect(columnsToAutoFold(width, state)).toEqual(folded);
  });
});

describe('minimumPanelWidth', () => {
  it.each([
    ['room to spare is capped at 520', 1920, columns(), 520],
    ['the space left over', 1000, columns({ chat: { collapsed: true } }), 1000 - 240 - 24],
    ['never below 320', 1024, columns({ chat: { width: 600 } }), 320],
    ['stored widths count clamped', 1440, columns({ chat: { width: 900 } }), 1440 - 240 - 600 - 24],
    ['an open rail counts', 1440, columns({ activityRail: { collapsed: false } }), 1440 - 240 - 300 - 260 - 24],
  ])('%s', (_, width, state, expected) => {
    expect(minimumPanelWidth(width, state)).toBe(Math.min(520, Math.max(320, expected)));
  });
});
