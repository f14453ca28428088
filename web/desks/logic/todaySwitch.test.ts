import { describe, expect, it } from 'vitest';
import type { Workspace } from './workspaceModel';
import { decideTodaySwitch, utcDayKey } from './todaySwitch';

const desk = (id: string, name: string): Workspace => ({ id, name, createdAt: 0, updatedAt: 0, snapshot: {} });
const today = desk('ws-today', '  TODAY ');
const hoy = desk('ws-hoy', 'Hoy');
const other = desk('ws-x', 'Swing');
// 23:30 in New York on the 16th is already the 17th in UTC.
const now = new Date('2026-12-17T04:30:00Z');

describe('the Today desk at start', () => {
  it.each([
    ['first start of the day switches to it', { lastOpenDay: '2026-12-16', workspaces: [other, today] }, { storeDay: '2026-12-17', switchTo: 'ws-today' }],
    ['"hoy" counts too', { lastOpenDay: null, workspaces: [hoy] }, { storeDay: '2026-12-17', switchTo: 'ws-hoy' }],
    ['a second start the same UTC day skips', { lastOpenDay: '2026-12-17', workspaces: [today] }, { storeDay: null, switchTo: null }],
    ['turned off: skips but remembers the day', { lastOpenDay: '2026-12-16', workspaces: [today], autoloadDisabled: true }, { storeDay: '2026-12-17', switchTo: null }],
    ['already active: skips without remembering the day', { lastOpenDay: '2026-12-16', workspaces: [today], activeId: 'ws-today' }, { storeDay: null, switchTo: null }],
    ['no Today desk: remembers the day', { lastOpenDay: '2026-12-16', workspaces: [other] }, { storeDay: '2026-12-17', switchTo: null }],
    ['a name that only contains "today" is not it', { lastOpenDay: null, workspaces: [desk('ws-t', 'Today 2')] }, { storeDay: '2026-12-17', switchTo: null }],
  ])('%s', (_case, given, expected) => {
    const decision = decideTodaySwitch({ now, autoloadDisabled: false, activeId: null, ...given });
    expect(decision).toEqual({ ...expected, openedAt: '2026-12-17T04:30:00.000Z' });
  });

  it.each([
    ['2026-12-31T23:59:59.999Z', '2026-12-31'],
    ['2027-01-01T00:00:00.000Z', '2027-01-01'],
  ])('the day of %s is %s', (iso, day) => {
    expect(utcDayKey(new Date(iso))).toBe(day);
  });
});
