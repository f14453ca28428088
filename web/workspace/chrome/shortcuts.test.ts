import { describe, expect, it } from 'vitest';
import { escapeTarget, formatKeys, shortcutFor, type KeyPress } from './shortcuts';

const press = (key: string, mods: Partial<Omit<KeyPress, 'key'>> = {}): KeyPress => ({
  key,
  metaKey: false,
  ctrlKey: false,
  shiftKey: false,
  altKey: false,
  ...mods,
});

describe('shortcutFor', () => {
  it.each([
    ['⌘K', press('k', { metaKey: true }), true, { type: 'toggle-palette' }],
    ['Ctrl+K on a Mac too', press('k', { ctrlKey: true }), true, { type: 'toggle-palette' }],
    ['Ctrl+K elsewhere', press('K', { ctrlKey: true }), false, { type: 'toggle-palette' }],
    ['⌘?', press('?', { metaKey: true, shiftKey: true }), true, { type: 'toggle-sheet' }],
    ['⌘⇧/', press('/', { metaKey: true, shiftKey: true }), true, { type: 'toggle-sheet' }],
    ['⌘/ alone', press('/', { metaKey: true }), true, null],
    ['⌘F on a Mac', press('f', { metaKey: true }), true, { type: 'focus-search' }],
    ['Ctrl+F on a Mac', press('f', { ctrlKey: true }), true, null],
    ['Ctrl+F elsewhere', press('f', { ctrlKey: true }), false, { type: 'focus-search' }],
    ['Win+F elsewhere', press('f', { metaKey: true }), false, null],
    ['Escape', press('Escape'), true, { type: 'escape' }],
    ['Ctrl+Tab', press('Tab', { ctrlKey: true }), true, { type: 'cycle-panels', step: 1 }],
    ['Ctrl+Shift+Tab', press('Tab', { ctrlKey: true, shiftKey: true }), true, { type: 'cycle-panels', step: -1 }],
    ['Ctrl+Tab with ⌘ held', press('Tab', { ctrlKey: true, metaKey: true }), true, null],
    ['⌘B', press('b', { metaKey: true }), true, { type: 'toggle-explorer' }],
    ['⌘J', press('j', { metaKey: true }), true, { type: 'toggle-chat' }],
    ['⌘I', press('i', { metaKey: true }), true, { type: 'focus-chat', newTab: false }],
    ['⌘⇧I', press('I', { metaKey: true, shiftKey: true }), true, { type: 'focus-chat', newTab: true }],
    ['⌘D', press('d', { metaKey: true }), true, { type: 'open-dashboard' }],
    ['⌘P', press('p', { metaKey: true }), true, { type: 'open-portfolio' }],
    ['⌘W', press('w', { metaKey: true }), true, { type: 'close-panel' }],
    ['⌘3', press('3', { metaKey: true }), true, { type: 'activate-panel', position: 3 }],
    ['⌘0', press('0', { metaKey: true }), true, null],
    ['plain K', press('k'), true, null],
    ['⌥⌘K', press('k', { metaKey: true, altKey: true }), true, null],
  ])('%s', (_, input, usesCmdKey, action) => {
    expect(shortcutFor(input, usesCmdKey)).toEqual(action);
  });
});

describe('escapeTarget', () => {
  const base = { sheetOpen: false, paletteOpen: false, otherOverlayOpen: false, handledElsewhere: false };
  it.each([
    ['the sheet first', { sheetOpen: true, paletteOpen: true }, 'close-sheet'],
    ['then the palette', { paletteOpen: true }, 'close-palette'],
    ['a streaming answer when nothing is open', {}, 'stop-streaming'],
    ['nothing while another dialog is open', { otherOverlayOpen: true }, null],
    ['nothing when something else took the key', { handledElsewhere: true }, null],
  ])('%s', (_, context, target) => {
    expect(escapeTarget({ ...base, ...context })).toBe(target);
  });
});

describe('formatKeys', () => {
  it.each([
    [['mod', 'K'], true, '⌘K'],
    [['mod', 'K'], false, 'Ctrl+K'],
    [['mod', 'shift', 'I'], true, '⌘⇧I'],
    [['mod', 'shift', 'I'], false, 'Ctrl+Shift+I'],
    [['ctrl', 'Tab'], true, '⌃Tab'],
  ])('%j (cmd=%s) → %s', (keys, usesCmdKey, text) => {
    expect(formatKeys(keys, usesCmdKey)).toBe(text);
  });
});
