import { afterEach, describe, expect, it } from 'vitest';
import { installSessionDebugHook } from './debugHook';

const summary = () => ({ isAuthenticated: false, isInitialized: true, userId: null, hasTokens: false });

afterEach(() => {
  delete window.__vaskSessionDebug;
});

describe('session debug handle', () => {
  it.each([
    ['without the debug flag', null, false],
    ['with the debug flag set to something else', 'true', false],
    ['with the debug flag on a loopback page', '1', true],
  ])('%s', (_case, flag, installed) => {
    if (flag !== null) localStorage.setItem('vask.debug', flag);
    installSessionDebugHook(summary);
    expect(window.__vaskSessionDebug !== undefined).toBe(installed);
  });
});
