import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SESSION_PING_INTERVAL_MS, startSessionPingLoop } from './sessionPing';
import type { SessionPingDeps } from './sessionPing';

function harness(overrides: Partial<Omit<SessionPingDeps, 'transport'>> & { token?: string | null } = {}) {
  const fetch = vi.fn(async (_url: string, _init?: RequestInit) => new Response('{}'));
  const state = { hidden: false, enabled: true, deviceId: 'device-1' as string | null };
  const deps: SessionPingDeps = {
    transport: { apiUrl: 'https://api.test', clientId: 'vask-desktop', fetch, getAccessToken: () => overrides.token ?? null },
    platform: 'linux',
    getDeviceId: () => state.deviceId,
    isEnabled: () => state.enabled,
    isDocumentHidden: () => state.hidden,
    ...overrides,
  };
  const pings = () => fetch.mock.calls.map(([url, init]) => ({ url, body: JSON.parse(String(init?.body)) as unknown, headers: init?.headers }));
  return { deps, state, pings };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('session ping', () => {
  it('pings at start and every five minutes until stopped', async () => {
    const h = harness();
    const stop = startSessionPingLoop(h.deps);
    await vi.advanceTimersByTimeAsync(SESSION_PING_INTERVAL_MS * 2);
    stop();
    await vi.advanceTimersByTimeAsync(SESSION_PING_INTERVAL_MS * 2);
    expect(h.pings()).toHaveLength(3);
    expect(h.pings()[0]).toMatchObject({
      url: 'https://api.test/sessions/ping',
      body: { deviceId: 'device-1', app: 'vask_terminal', platform: 'linux' },
    });
  });

  it.each([
    ['the document is hidden', { hidden: true }],
    ['there is no device id', { deviceId: null }],
    ['analytics is opted out', { enabled: false }],
  ])('is skipped while %s', async (_name, change) => {
    const h = harness();
    Object.assign(h.state, change);
    const stop = startSessionPingLoop(h.deps);
    await vi.advanceTimersByTimeAsync(SESSION_PING_INTERVAL_MS);
    expect(h.pings()).toEqual([]);
    Object.assign(h.state, { hidden: false, deviceId: 'device-1', enabled: true });
    await vi.advanceTimersByTimeAsync(SESSION_PING_INTERVAL_MS);
    stop();
    expect(h.pings()).toHaveLength(1);
  });

  it.each([
    [null, undefined],
    ['token-1', 'Bearer token-1'],
  ])('with token %s carries authorization %s', (token, authorization) => {
    const h = harness({ token });
    startSessionPingLoop(h.deps)();
    expect((h.pings()[0]!.headers as Record<string, string>).Authorization).toBe(authorization);
  });
});
