import { describe, expect, it, vi } from 'vitest';
import { ANALYTICS_KEYS } from '../storage/keys';
import { claimAttribution, rememberAttributionToken } from './attribution';
import type { AttributionDeps } from './attribution';

function harness(options: { status?: number; token?: string | null; enabled?: boolean; os?: 'macos' | 'windows' | null; version?: string | null } = {}) {
  const fetch = vi.fn(
    async (_url: string, _init?: RequestInit) =>
      new Response(JSON.stringify({ gclid: 'g-1', acquisition: { source: 'search' } }), { status: options.status ?? 200 }),
  );
  const deps: AttributionDeps = {
    transport: {
      apiUrl: 'https://api.test',
      clientId: 'vask-desktop',
      fetch,
      getAccessToken: () => (options.token === undefined ? 'token-1' : options.token),
    },
    os: options.os === undefined ? 'macos' : options.os,
    distribution: 'mac_dmg',
    isEnabled: () => options.enabled ?? true,
    getShellVersion: async () => (options.version === undefined ? '1.1.23' : options.version),
  };
  const bodies = () => fetch.mock.calls.map(([, init]) => JSON.parse(String(init?.body)) as Record<string, unknown>);
  return { deps, fetch, bodies };
}

describe('attribution claim', () => {
  it('sends the pending token and fingerprint, then keeps the summary and marks the install claimed', async () => {
    rememberAttributionToken('tok-9');
    const h = harness();
    await claimAttribution(h.deps);
    expect(h.fetch.mock.calls[0]![0]).toBe('https://api.test/attribution/claim');
    expect(h.bodies()[0]).toEqual({
      token: 'tok-9',
      fingerprint: {
        os: 'macos',
        locale: navigator.language,
        timezone: Intl.DateTimeFormat().resolvedOptions().timeZone,
        screen: `${screen.width}x${screen.height}`,
      },
      appVersion: '1.1.23',
      distribution: 'mac_dmg',
    });
    expect(JSON.parse(localStorage.getItem(ANALYTICS_KEYS.attributionSummary)!)).toEqual({ gclid: 'g-1', acquisition: { source: 'search' } });
    expect(localStorage.getItem(ANALYTICS_KEYS.attributionClaimed)).toBe('1');
    expect(localStorage.getItem(ANALYTICS_KEYS.attributionPendingToken)).toBeNull();

    await claimAttribution(h.deps);
    expect(h.fetch).toHaveBeenCalledTimes(1);
  });

  it('reports an unknown shell version as 0.0.0 and sends no token when none is pending', async () => {
    const h = harness({ version: null });
    await claimAttribution(h.deps);
    expect(h.bodies()[0]).toMatchObject({ appVersion: '0.0.0' });
    expect(h.bodies()[0]).not.toHaveProperty('token');
  });

  it('keeps the pending token and tries again after a failed claim', async () => {
    rememberAttributionToken('tok-9');
    const failing = harness({ status: 500 });
    await claimAttribution(failing.deps);
    expect(localStorage.getItem(ANALYTICS_KEYS.attributionPendingToken)).toBe('tok-9');
    expect(localStorage.getItem(ANALYTICS_KEYS.attributionClaimed)).toBeNull();
    const working = harness();
    await claimAttribution(working.deps);
    expect(working.bodies()[0]).toMatchObject({ token: 'tok-9' });
  });

  it.each([
    ['signed out', { token: null }],
    ['opted out of analytics', { enabled: false }],
    ['on a platform without attribution', { os: null }],
  ] as const)('sends nothing when %s', async (_name, options) => {
    const h = harness(options);
    await claimAttribution(h.deps);
    expect(h.fetch).not.toHaveBeenCalled();
  });

  it('shares one request between concurrent claims', async () => {
    const h = harness();
    await Promise.all([claimAttribution(h.deps), claimAttribution(h.deps)]);
    expect(h.fetch).toHaveBeenCalledTimes(1);
  });
});
