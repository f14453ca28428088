import { describe, expect, it } from 'vitest';
import { checkDeskName, iconOf, parseWorkspaces } from './workspaceModel';

describe('desk names', () => {
  it.each([
    ['  Swing desk  ', { ok: true, name: 'Swing desk' }],
    ['   ', { ok: false, reason: 'blank' }],
    ['x'.repeat(48), { ok: true, name: 'x'.repeat(48) }],
    ['x'.repeat(49), { ok: false, reason: 'tooLong' }],
    // Four-byte characters count once each.
    ['📈'.repeat(48), { ok: true, name: '📈'.repeat(48) }],
    ['tab\there', { ok: false, reason: 'control' }],
    ['bell\u0007', { ok: false, reason: 'control' }],
    ['abc\u202Efed', { ok: false, reason: 'control' }],
    ['<img src=x onerror=alert(1)>', { ok: true, name: '<img src=x onerror=alert(1)>' }],
    ['مكتب التداول', { ok: true, name: 'مكتب التداول' }],
  ])('%j', (raw, expected) => {
    expect(checkDeskName(raw)).toEqual(expected);
  });
});

describe('desk icons', () => {
  it.each([
    ['Globe', 'Globe'],
    ['🌍', 'Globe'],
    ['₿', 'Bitcoin'],
    ['🇪🇸', 'Flag'],
    ['🏦', 'Landmark'],
    ['Sun', 'Sun'],
    ['🦄', 'Layers'],
    [42, 'Layers'],
  ])('%s draws as %s', (stored, icon) => {
    expect(iconOf(stored)).toBe(icon);
  });
});

describe('reading stored desks', () => {
  it('treats text that is no array as unreadable', () => {
    expect(parseWorkspaces('{')).toBeNull();
    expect(parseWorkspaces('{}')).toBeNull();
    expect(parseWorkspaces(null)).toBeNull();
  });
});
