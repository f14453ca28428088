import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { computePlatformFlags } from '../config/platform';
import type { PlatformEnvironment } from '../config/platform';
import { computePlatformNames } from '../config/platformNames';
import { ANALYTICS_KEYS } from '../storage/keys';
import type { AppMeasurementSdk } from './appMeasurement';
import type { ProductAnalyticsSdk } from './productAnalytics';
import { createAnalyticsRuntime } from './runtime';
import type { AnalyticsWiring, SessionSource } from './runtime';
import type { AnalyticsUser } from './sessionWatch';

const MAC: PlatformEnvironment = {
  userAgent: 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15',
  platform: 'MacIntel',
  maxTouchPoints: 0,
  inShell: true,
  distributionChannel: null,
};
const WINDOWS: PlatformEnvironment = {
  ...MAC,
  userAgent: 'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 QtWebEngine/6.4.2',
  platform: 'Win32',
};
const LINUX: PlatformEnvironment = {
  ...MAC,
  userAgent: 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 QtWebEngine/6.4.2 Chrome/102.0',
  platform: 'Linux x86_64',
};

interface Sent {
  path: string;
  body: Record<string, unknown>;
}

function fakeSession() {
  let user: AnalyticsUser | null = null;
  const listeners = new Set<() => void>();
  const source: SessionSource = {
    subscribe: (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    getUser: () => user,
  };
  return {
    source,
    set(next: AnalyticsUser | null) {
      user = next;
      listeners.forEach((l) => l());
    },
  };
}

function harness(env: PlatformEnvironment, overrides: Partial<AnalyticsWiring> = {}) {
  const sent: Sent[] = [];
  let token: string | null = null;
  const session = fakeSession();
  const flags = computePlatformFlags(env);
  const wiring: AnalyticsWiring = {
    apiUrl: 'https://api.test',
    appVersion: '1.1.23',
    clientId: 'vask-desktop',
    distribution: flags.isWindows ? 'win_exe' : 'mac_dmg',
    flags,
    names: computePlatformNames(flags, env, flags.isWindows ? 'win_exe' : 'mac_dmg'),
    fetch: async (url, init) => {
      sent.push({ path: url.replace('https://api.test', ''), body: JSON.parse(String(init?.body)) as Record<string, unknown> });
      return new Response('{}', { status: 200 });
    },
    getAccessToken: () => token,
    getDeviceId: () => 'device-1',
    getLocale: () => 'en-US',
    getShellVersion: async () => '1.1.23',
    isDocumentHidden: () => false,
    session: session.source,
    productKey: null,
    productLoader: null,
    measurementId: null,
    measurementLoader: null,
    ...overrides,
  };
  const runtime = createAnalyticsRuntime(wiring);
  const signIn = (user: AnalyticsUser) => {
    token = 'token-1';
    session.set(user);
  };
  const signOut = () => {
    token = null;
    session.set(null);
  };
  const paths = () => sent.map((s) => s.path);
  return { runtime, sent, paths, signIn, signOut };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('platform reported by analytics', () => {
  it.each([
    ['macOS', MAC, 'macos', 'macos'],
    ['Windows', WINDOWS, 'windows', 'windows'],
    ['Linux', LINUX, 'linux', null],
  ])('on %s the envelope and ping say %s, attribution os %s', async (_name, env, platform, os) => {
    const h = harness(env);
    h.runtime.analytics.track('app_open');
    h.runtime.flush();
    h.runtime.startSessionPing()();
    h.signIn({ id: 'u-1' });
    await vi.runAllTimersAsync();
    const event = h.sent.find((s) => s.path === '/analytics/event')!.body.events as Array<{ metadata: Record<string, unknown> }>;
    expect(event[0]!.metadata.platform).toBe(platform);
    expect(h.sent.find((s) => s.path === '/sessions/ping')!.body).toEqual({ deviceId: 'device-1', app: 'vask_terminal', platform });
    const claim = h.sent.find((s) => s.path === '/attribution/claim');
    expect(claim ? (claim.body.fingerprint as { os: string }).os : null).toBe(os);
  });
});

describe('opted out', () => {
  it('sends no ping, no attribution claim and no events, only the opt-out itself', async () => {
    localStorage.setItem(ANALYTICS_KEYS.optOut, 'true');
    localStorage.setItem(ANALYTICS_KEYS.attributionPendingToken, 'tok-1');
    const h = harness(MAC);
    h.runtime.startSessionPing();
    h.runtime.analytics.track('app_open');
    h.signIn({ id: 'u-1' });
    await vi.advanceTimersByTimeAsync(600_000);
    h.runtime.flush();
    expect(h.sent).toEqual([{ path: '/analytics/opt-out', body: { optedOut: true } }]);
    expect(localStorage.getItem(ANALYTICS_KEYS.attributionPendingToken)).toBe('tok-1');
  });

  it('stops the running ping when the user opts out', async () => {
    const h = harness(MAC);
    h.runtime.startSessionPing();
    h.runtime.analytics.setEnabled(false);
    await vi.advanceTimersByTimeAsync(900_000);
    expect(h.paths().filter((p) => p === '/sessions/ping')).toHaveLength(1);
  });
});

describe('SDK channels', () => {
  function sdks() {
    const product = {
      init: vi.fn(), capture: vi.fn(), register: vi.fn(), identify: vi.fn(), reset: vi.fn(),
      optOutCapturing: vi.fn(), optInCapturing: vi.fn(),
    } satisfies ProductAnalyticsSdk;
    const measurement = {
      logEvent: vi.fn(), setUserId: vi.fn(), setUserProperties: vi.fn(), setCollectionEnabled: vi.fn(),
      getAppInstanceId: vi.fn(async () => 'instance-1'),
    } satisfies AppMeasurementSdk;
    return { product, measurement };
  }

  it('stay unloaded without keys, even when an SDK is available', async () => {
    const s = sdks();
    const productLoader = vi.fn(async () => s.product);
    const measurementLoader = vi.fn(async () => s.measurement);
    const h = harness(MAC, { productLoader, measurementLoader });
    h.runtime.analytics.track('app_open');
    h.signIn({ id: 'u-1' });
    await vi.runAllTimersAsync();
    expect(productLoader).not.toHaveBeenCalled();
    expect(measurementLoader).not.toHaveBeenCalled();
    expect(h.paths()).not.toContain('/analytics/app-instance');
  });

  it('when configured, follow sign-in and sign-out and report the instance id once', async () => {
    const s = sdks();
    const h = harness(MAC, {
      productKey: 'key-1',
      productLoader: async () => s.product,
      measurementId: 'm-1',
      measurementLoader: async () => s.measurement,
    });
    await vi.advanceTimersByTimeAsync(1_500);
    expect(s.product.register).toHaveBeenCalledWith(expect.objectContaining({ app: 'vask', surface: 'macos', vask_platform: 'macos' }));
    expect(s.measurement.setUserProperties).toHaveBeenCalledWith({
      distribution_channel: 'direct',
      locale: navigator.language,
      app_platform: 'macos',
    });
    h.signIn({ id: 'u-1', role: 'ADMIN' });
    await vi.runAllTimersAsync();
    expect(s.product.identify).toHaveBeenCalledWith('u-1', { role: 'ADMIN' });
    expect(s.measurement.setUserId).toHaveBeenCalledWith('u-1');
    expect(h.sent.find((x) => x.path === '/analytics/app-instance')!.body).toEqual({ appInstanceId: 'instance-1', platform: 'macos' });
    h.signOut();
    h.signIn({ id: 'u-2' });
    await vi.runAllTimersAsync();
    expect(s.product.reset).toHaveBeenCalledTimes(1);
    expect(h.paths().filter((p) => p === '/analytics/app-instance')).toHaveLength(1);
  });
});
