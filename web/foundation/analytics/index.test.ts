import { afterEach, describe, expect, it, vi } from 'vitest';
import { ANALYTICS_KEYS } from '../storage/keys';

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('page wiring', () => {
  it('follows the session store: a sign-in re-sends an existing opt-out with the bearer token', async () => {
    vi.resetModules();
    localStorage.setItem(ANALYTICS_KEYS.optOut, 'true');
    const fetch = vi.fn(async (_url: string, _init?: RequestInit) => new Response('{}'));
    vi.stubGlobal('fetch', fetch);
    const { initAnalytics } = await import('./index');
    const { installTokenHooks } = await import('../api/tokenHooks');
    const { runSessionEffect } = await import('../session/sessionEffects');
    initAnalytics();
    installTokenHooks({
      getAccessToken: () => 'token-1',
      getRefreshToken: () => null,
      onTokenRefreshed: async () => {},
      onAuthFailed: () => {},
    });
    runSessionEffect('sessionApplied', { user: { id: 'u-1', email: 'a@b.c' }, accountChanged: true, restored: false });
    await vi.waitFor(() => expect(fetch).toHaveBeenCalled());
    const [url, init] = fetch.mock.calls[0]!;
    expect(url).toMatch(/\/analytics\/opt-out$/);
    expect(JSON.parse(String(init?.body))).toEqual({ optedOut: true });
    expect((init?.headers as Record<string, string>).Authorization).toBe('Bearer token-1');
  });

  it('records through the shared object once started, and flush sends the buffer', async () => {
    vi.resetModules();
    const fetch = vi.fn(async (_url: string, _init?: RequestInit) => new Response('{}'));
    vi.stubGlobal('fetch', fetch);
    const { analytics, initAnalytics, flush } = await import('./index');
    analytics.track('app_open');
    initAnalytics();
    flush();
    await vi.waitFor(() => expect(fetch).toHaveBeenCalled());
    const body = JSON.parse(String(fetch.mock.calls[0]![1]?.body)) as { events: Array<{ event: string }> };
    expect(body.events.map((e) => e.event)).toEqual(['app_open']);
  });
});
