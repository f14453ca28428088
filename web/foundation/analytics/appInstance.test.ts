import { describe, expect, it, vi } from 'vitest';
import { createAppInstanceReporter } from './appInstance';
import type { AppInstanceDeps } from './appInstance';

function harness(overrides: Partial<AppInstanceDeps> = {}, status = 200) {
  const fetch = vi.fn(async (_url: string, _init?: RequestInit) => new Response('{}', { status }));
  const report = createAppInstanceReporter({
    transport: { apiUrl: 'https://api.test', clientId: 'vask-desktop', fetch, getAccessToken: () => 'token-1' },
    platform: 'macos',
    appInstanceId: async () => 'instance-1',
    isEnabled: () => true,
    ...overrides,
  });
  return { fetch, report };
}

describe('app instance report', () => {
  it('posts the instance id once per page', async () => {
    const h = harness();
    await h.report();
    await h.report();
    expect(h.fetch).toHaveBeenCalledTimes(1);
    expect(h.fetch.mock.calls[0]![0]).toBe('https://api.test/analytics/app-instance');
    expect(JSON.parse(String(h.fetch.mock.calls[0]![1]?.body))).toEqual({ appInstanceId: 'instance-1', platform: 'macos' });
  });

  it('tries again at the next sign-in when the post failed', async () => {
    const h = harness({}, 500);
    await h.report();
    await h.report();
    expect(h.fetch).toHaveBeenCalledTimes(2);
  });

  it.each([
    ['the SDK yields no id', { appInstanceId: async () => null }],
    ['analytics is opted out', { isEnabled: () => false }],
    ['the platform has no instance', { platform: null }],
  ] as const)('sends nothing when %s', async (_name, overrides) => {
    const h = harness(overrides);
    await h.report();
    expect(h.fetch).not.toHaveBeenCalled();
  });
});
