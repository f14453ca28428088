import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { TitleStrip, unreadBadge } from './TitleStrip';

vi.mock('../../foundation/session/authStore', () => {
  const state = { user: { email: 'ada@example.com' }, isAuthenticated: true, logout: async () => {} };
  const useAuthStore = (select: (s: typeof state) => unknown) => select(state);
  return { useAuthStore: Object.assign(useAuthStore, { getState: () => state }) };
});

const invoke = vi.fn(async (_command: string, _args?: Record<string, unknown>) => null as unknown);

beforeEach(() => {
  invoke.mockClear();
  window.__VASK_INTERNALS__ = { invoke };
});
afterEach(() => {
  cleanup();
  delete window.__VASK_INTERNALS__;
});

describe('title strip', () => {
  it.each([
    ['a press on the bare strip drags the window', 1, 'strip', ['plugin:window|start_dragging']],
    ['a double press toggles maximised', 2, 'strip', ['plugin:window|toggle_maximize']],
    ['a press on a control does neither', 1, 'control', []],
  ])('%s', (_, detail, where, commands) => {
    render(<TitleStrip unreadAlerts={0} onOpenAlerts={() => {}} />);
    const target = where === 'strip' ? screen.getByTestId('title-strip') : screen.getByTestId('open-alerts');
    fireEvent.mouseDown(target, { button: 0, detail });
    expect(invoke.mock.calls.map(([command]) => command)).toEqual(commands);
  });

  it('does nothing outside the desktop shell', () => {
    delete window.__VASK_INTERNALS__;
    render(<TitleStrip unreadAlerts={0} onOpenAlerts={() => {}} />);
    fireEvent.mouseDown(screen.getByTestId('title-strip'), { button: 0, detail: 1 });
    expect(invoke).not.toHaveBeenCalled();
  });

  it.each([
    [0, null],
    [3, '3'],
    [9, '9'],
    [10, '9+'],
  ])('%d unread alerts show %j', (count, badge) => {
    expect(unreadBadge(count)).toBe(badge);
  });
});
