import { afterEach, describe, expect, it, vi } from 'vitest';

// Everything the boot services start is replaced by a recorder: the test is about what starts where.
const calls = vi.hoisted(() => ({ deepLinks: 0, restore: 0, marketConfig: 0 }));
const flags = vi.hoisted(() => ({ inShell: false }));

vi.mock('../deepLinks', () => ({ startDeepLinkRouter: vi.fn(async () => { calls.deepLinks += 1; return true; }) }));
vi.mock('../config/platform', () => ({
  platformFlags: new Proxy({}, { get: (_t, key) => (key === 'inShell' ? flags.inShell : false) }),
}));
vi.mock('../session/authStore', async () => {
  const { create } = await import('zustand');
  return {
    useAuthStore: create(() => ({ isInitialized: false, isAuthenticated: false })),
    startSessionRestore: vi.fn(async () => { calls.restore += 1; }),
  };
});
vi.mock('../marketConfig/marketConfigStore', () => ({
  useMarketConfigStore: { getState: () => ({ loadConfig: async () => { calls.marketConfig += 1; } }) },
}));
vi.mock('../appConfig/announcementStore', () => ({ useAnnouncementStore: { getState: () => ({ fetchConfig: async () => {} }) } }));
vi.mock('./analyticsStartup', () => ({ recordAppOpen: () => () => {}, flushAnalyticsOnLeave: () => () => {} }));
vi.mock('../updates/updateService', () => ({ checkForUpdates: vi.fn(async () => {}), checkForUpdatesOnRequest: vi.fn(async () => {}) }));
vi.mock('../shell/bridge', () => ({ listen: vi.fn(async () => () => {}) }));

afterEach(() => {
  calls.deepLinks = 0;
  calls.restore = 0;
  calls.marketConfig = 0;
  vi.resetModules();
});

describe('startBootServices', () => {
  it.each([
    ['inside the shell', true, 1],
    ['in a browser', false, 0],
  ])('starts the deep-link router %s only', async (_where, inShell, expected) => {
    flags.inShell = inShell;
    const { startBootServices } = await import('./bootServices');
    const stop = startBootServices();
    stop();
    expect(calls.deepLinks).toBe(expected);
    expect(calls.restore).toBe(1);
    expect(calls.marketConfig).toBe(1);
  });
});
