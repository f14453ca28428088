import { describe, expect, it } from 'vitest';
import {
  columnsToAutoFold,
  columnsToAutoUnfold,
  draggedWidth,
  minimumPanelWidth,
  readAutoFolded,
  readStoredFlag,
  readStoredWidth,
  type ColumnsState,
} from './columns';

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

describe('columnsToAutoUnfold', () => {
  const folded = columns({ sidebar: { collapsed: true }, chat: { collapsed: true } });
  it.each([
    ['wide again: every automatic fold opens', 1400, folded, ['sidebar', 'chat'], ['sidebar', 'chat']],
    ['medium: the Explorer has room, the chat not yet', 1000, folded, ['sidebar', 'chat'], ['sidebar']],
    ['still narrow: nothing opens', 850, folded, ['sidebar', 'chat'], []],
    ['exactly at the chat threshold opens the chat', 1200, folded, ['chat'], ['chat']],
    ['a fold the user chose is not in the list and stays', 1400, folded, ['chat'], ['chat']],
    ['a listed column that is already open is left alone', 1400, columns(), ['chat'], []],
  ] as const)('%s', (_, width, state, autoFolded, opened) => {
    expect(columnsToAutoUnfold(width, state, autoFolded)).toEqual(opened);
  });
});

describe('readAutoFolded', () => {
  it.each([
    ['["chat","sidebar"]', ['sidebar', 'chat']],
    ['["activityRail","dock",3]', ['activityRail']],
    ['[]', []],
    ['{"chat":true}', []],
    ['not json', []],
    [null, []],
  ])('%j reads as %j', (text, expected) => {
    expect(readAutoFolded(text)).toEqual(expected);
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
