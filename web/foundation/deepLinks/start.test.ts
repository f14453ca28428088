import { afterEach, describe, expect, it, vi } from 'vitest';

const { listen } = vi.hoisted(() => ({ listen: vi.fn(async () => () => {}) }));
vi.mock('../shell/bridge', () => ({ listen, invoke: vi.fn(async () => null) }));
vi.mock('../analytics', () => ({ analytics: { track: vi.fn() }, rememberAttributionToken: vi.fn() }));
vi.mock('../session', () => ({ useAuthStore: { getState: () => ({ setTokens: vi.fn() }) }, isUserRecord: () => true }));

afterEach(() => {
  listen.mockClear();
});

describe('startDeepLinkRouter', () => {
  it('subscribes once, however often it is called', async () => {
    const { startDeepLinkRouter } = await import('./start');
    await Promise.all([startDeepLinkRouter(), startDeepLinkRouter()]);
    await startDeepLinkRouter();
    expect(listen).toHaveBeenCalledTimes(1);
    expect(listen).toHaveBeenCalledWith('deep-link', expect.any(Function));
  });
});
