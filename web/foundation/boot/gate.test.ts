import { describe, expect, it } from 'vitest';
import { bootLogLine, decideGate, type GateInputs } from './gate';
import { decideRootRoute } from './route';

const base: GateInputs = { isInitialized: true, isAuthenticated: false, authRequest: null, tourCompleted: true, deskPickerCompleted: true };

describe('screen gate', () => {
  it.each([
    ['restore still running, even when signed in', { isInitialized: false, isAuthenticated: true }, 'spinner:session-restore'],
    ['sign-in asked for beats the tour', { authRequest: 'login', tourCompleted: false }, 'auth'],
    ['tour never completed', { tourCompleted: false }, 'tour'],
    ['tour completed', {}, 'welcome'],
    ['signed in on first run', { isAuthenticated: true, deskPickerCompleted: false }, 'template-pick'],
    ['signed in', { isAuthenticated: true }, 'main-shell'],
    ['signed in with a stale sign-in request', { isAuthenticated: true, authRequest: 'register' }, 'main-shell'],
  ] as const)('%s → %s', (_label, overrides, expected) => {
    expect(decideGate({ ...base, ...overrides })).toBe(expected);
  });

  it('writes the boot line', () => {
    expect(bootLogLine('welcome', 'http://127.0.0.1:18787')).toBe('[Vask:boot] welcome (api=http://127.0.0.1:18787)');
  });
});

describe('root route', () => {
  it.each([
    ['/delete-account', 'localhost', false, 'delete-account'],
    ['/delete-account///', '127.0.0.1', false, 'delete-account'],
    ['/delete-account', 'app.example.com', true, 'delete-account'],
    ['/delete-account', 'app.example.com', false, 'app'],
    ['/delete-accounts', 'localhost', false, 'app'],
    ['/', 'localhost', false, 'app'],
  ] as const)('%s on %s (web %s) → %s', (path, host, web, expected) => {
    expect(decideRootRoute(path, host, web)).toBe(expected);
  });
});
