import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ANALYTICS_KEYS } from '../storage/keys';
import { createAnalytics, FIRST_CHAT_EVENT } from './analytics';
import type { AppMeasurement } from './appMeasurement';
import type { ProductAnalytics } from './productAnalytics';

interface SentRequest {
  path: string;
  body: Record<string, unknown>;
  headers: Record<string, string>;
}

interface SentEvent {
  eventId: string;
  event: string;
  metadata: Record<string, unknown>;
  timestamp: string;
}

function harness(options: { token?: string | null } = {}) {
  const requests: SentRequest[] = [];
  let token = options.token ?? null;
  const fetch = vi.fn(async (url: string, init?: RequestInit) => {
    requests.push({
      path: url.replace('https://api.test', ''),
      body: JSON.parse(String(init?.body)) as Record<string, unknown>,
      headers: init?.headers as Record<string, string>,
    });
    return new Response('{}', { status: 200 });
  });
  const product = {
    configured: true,
    start: vi.fn(),
    capture: vi.fn(),
    identify: vi.fn(),
    register: vi.fn(),
    reset: vi.fn(),
    setEnabled: vi.fn(),
  } satisfies ProductAnalytics;
  const measurement = {
    configured: true,
    init: vi.fn(),
    logEvent: vi.fn(),
    setUserId: vi.fn(),
    setEnabled: vi.fn(),
    appInstanceId: vi.fn(async () => null),
  } satisfies AppMeasurement;
  const analytics = createAnalytics({
    transport: { apiUrl: 'https://api.test', clientId: 'vask-desktop', fetch, getAccessToken: () => token },
    platform: 'macos',
    appVersion: '1.1.23',
    channel: 'direct',
    sessionId: 'session-1',
    getDeviceId: () => 'device-1',
    getLocale: () => 'en-US',
    sdkSurface: 'macos',
    product,
    measurement,
  });
  const batches = (): SentEvent[][] =>
    requests.filter((r) => r.path === '/analytics/event').map((r) => r.body.events as SentEvent[]);
  return {
    analytics,
    requests,
    product,
    measurement,
    batches,
    signIn: (value: string) => {
      token = value;
    },
  };
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date('2025-03-01T12:00:00Z'));
});

afterEach(() => {
  vi.useRealTimers();
});

describe('recording and flushing', () => {
  it('sends the first batch 10 s after the first event, with envelope and scrubbed properties', async () => {
    const h = harness();
    h.analytics.track('app_open', { symbol: 'AAPL', assetType: 'STOCK', ticker_shown: 'MSFT', mode: 'chat' });
    await vi.advanceTimersByTimeAsync(9_999);
    expect(h.batches()).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    const [batch] = h.batches();
    expect(batch).toHaveLength(1);
    const [event] = batch!;
    expect(event!.event).toBe('app_open');
    expect(event!.timestamp).toBe('2025-03-01T12:00:00.000Z');
    expect(event!.eventId).toMatch(/[0-9a-f-]{36}/);
    expect(Object.entries(event!.metadata)).toEqual([
      ['app', 'vask'],
      ['platform', 'macos'],
      ['app_version', '1.1.23'],
      ['channel', 'direct'],
      ['sessionId', 'session-1'],
      ['deviceId', 'device-1'],
      ['assetType', 'STOCK'],
      ['mode', 'chat'],
    ]);
  });

  it.each([
    [1, [1]],
    [50, [50]],
    [51, [50, 1]],
    [120, [50, 50, 20]],
  ])('%i buffered events go out in requests of %j', async (count, sizes) => {
    const h = harness();
    for (let i = 0; i < count; i++) h.analytics.track('tick', { i });
    await vi.advanceTimersByTimeAsync(10_000);
    await vi.runAllTimersAsync();
    expect(h.batches().map((b) => b.length)).toEqual(sizes);
    expect(h.batches().flat().map((e) => e.metadata.i)).toEqual([...Array(count).keys()]);
  });

  it('reports a full buffer by dropping the oldest event and leading the next batch with the count', async () => {
    const h = harness();
    for (let i = 0; i < 401; i++) h.analytics.track('tick', { i });
    await vi.advanceTimersByTimeAsync(10_000);
    const first = h.batches()[0]!;
    expect(first[0]!.event).toBe('analytics_buffer_overflow');
    expect(first[0]!.metadata).toMatchObject({ app: 'vask', dropped: 1 });
    expect(first[1]!.metadata.i).toBe(1);
    expect(first).toHaveLength(50);
    await vi.runAllTimersAsync();
    const all = h.batches().flat();
    expect(all).toHaveLength(401);
    expect(all.filter((e) => e.event === 'analytics_buffer_overflow')).toHaveLength(1);
  });

  it('drops the oldest session summary before any other event', async () => {
    const h = harness();
    h.analytics.track('tick', { i: 0 });
    h.analytics.emit('chart', 'session_summary', { i: 1 });
    for (let i = 2; i < 401; i++) h.analytics.track('tick', { i });
    h.analytics.flushSync();
    const all = h.batches().flat();
    expect(all[0]).toMatchObject({ event: 'analytics_buffer_overflow', metadata: { dropped: 1 } });
    expect(all.some((e) => e.event === 'chart.session_summary')).toBe(false);
    expect(all[1]!.metadata.i).toBe(0);
  });

  it('flushSync sends everything at once, 50 per request', () => {
    const h = harness();
    for (let i = 0; i < 120; i++) h.analytics.track('tick', { i });
    h.analytics.flushSync();
    expect(h.batches().map((b) => b.length)).toEqual([50, 50, 20]);
    h.analytics.flushSync();
    expect(h.batches()).toHaveLength(3);
  });

  it.each([
    [null, undefined],
    ['token-1', 'Bearer token-1'],
  ])('a flush with token %s sends authorization %s', (token, authorization) => {
    const h = harness({ token });
    h.analytics.track('app_open');
    h.analytics.flushSync();
    expect(h.requests[0]!.headers.Authorization).toBe(authorization);
    expect(h.requests[0]!.headers['X-Client']).toBe('vask-desktop');
  });

  it('loses a batch whose request fails, without throwing to the caller', async () => {
    const h = harness();
    const analytics = createAnalytics({
      transport: { apiUrl: 'https://api.test', clientId: 'vask-desktop', fetch: () => Promise.reject(new TypeError('offline')), getAccessToken: () => null },
      platform: 'macos', appVersion: '1', channel: 'direct', sessionId: 's', getDeviceId: () => null, getLocale: () => 'en',
      sdkSurface: 'macos', product: h.product, measurement: h.measurement,
    });
    analytics.track('app_open');
    expect(() => analytics.flushSync()).not.toThrow();
    await vi.runAllTimersAsync();
  });
});

describe('surface events and tiers', () => {
  it('emit records the surface-action event with its envelope', () => {
    const h = harness();
    h.analytics.emit('chat', 'message_sent', { chatMode: 'deep', symbols: ['AAPL'] });
    h.analytics.flushSync();
    const [event] = h.batches()[0]!;
    expect(event!.event).toBe('chat.message_sent');
    expect(event!.metadata).toMatchObject({
      app: 'vask',
      surface: 'chat',
      action: 'message_sent',
      locale: 'en-US',
      platform: 'macos',
      sessionId: 'session-1',
      appVersion: '1.1.23',
      chatMode: 'deep',
    });
    expect(event!.metadata).not.toHaveProperty('symbols');
  });

  it('emitReach records feature_view with the action "view"', () => {
    const h = harness();
    h.analytics.emitReach('portfolio', { assetType: 'CRYPTO' });
    h.analytics.flushSync();
    expect(h.batches()[0]![0]).toMatchObject({
      event: 'feature_view',
      metadata: { surface: 'portfolio', action: 'view', assetType: 'CRYPTO' },
    });
  });

  it.each([
    ['view', true],
    ['widget_interacted', true],
    ['session_summary', false],
  ])('action %s reaches the product SDK: %s', async (action, forwarded) => {
    const h = harness();
    h.analytics.emit('dashboard', action, {});
    await vi.runAllTimersAsync();
    expect(h.product.capture).toHaveBeenCalledTimes(forwarded ? 1 : 0);
  });

  it.each([
    ['app_open', true],
    ['auth_succeeded', true],
    ['onboarding_step_viewed', true],
    ['auth_failed', false],
    ['chat.message_sent', false],
  ])('%s reaches the app-measurement channel: %s', async (event, forwarded) => {
    const h = harness();
    h.analytics.track(event, { method: 'email' });
    await vi.runAllTimersAsync();
    expect(h.measurement.logEvent).toHaveBeenCalledTimes(forwarded ? 1 : 0);
  });

  it('gives the SDKs the same metadata as the own endpoint', async () => {
    const h = harness();
    h.analytics.track('app_open', { a: 1 });
    await vi.runAllTimersAsync();
    const sent = h.batches()[0]![0]!.metadata;
    expect(h.product.capture).toHaveBeenCalledWith('app_open', sent);
    expect(h.measurement.logEvent).toHaveBeenCalledWith('app_open', sent);
  });
});

describe('onboarding attribution', () => {
  it('adds the stored acquisition to onboarding events only, under their own fields', () => {
    localStorage.setItem(
      ANALYTICS_KEYS.attributionSummary,
      JSON.stringify({ gclid: 'g-1', acquisition: { source: 'search', campaign: 'spring', medium: 'cpc' } }),
    );
    const h = harness();
    h.analytics.track('onboarding_step_viewed', { step: 2, utm_medium: 'own' });
    h.analytics.track('app_open');
    h.analytics.flushSync();
    const [onboarding, open] = h.batches()[0]!;
    expect(onboarding!.metadata).toMatchObject({
      step: 2,
      gclid: 'g-1',
      utm_source: 'search',
      utm_campaign: 'spring',
      utm_medium: 'own',
    });
    expect(open!.metadata).not.toHaveProperty('gclid');
  });
});

describe('opt-out', () => {
  it('stops recording without emptying what was already buffered', () => {
    const h = harness();
    h.analytics.track('before');
    h.analytics.setEnabled(false);
    h.analytics.track('after');
    h.analytics.emit('chat', 'message_sent', {});
    h.analytics.emitReach('settings');
    h.analytics.flushSync();
    expect(h.batches().flat().map((e) => e.event)).toEqual(['before']);
    expect(localStorage.getItem(ANALYTICS_KEYS.optOut)).toBe('true');
    expect(h.analytics.isEnabled()).toBe(false);
  });

  it('is read from storage when the façade is created', () => {
    localStorage.setItem(ANALYTICS_KEYS.optOut, 'true');
    const h = harness();
    h.analytics.track('app_open');
    h.analytics.flushSync();
    expect(h.batches()).toEqual([]);
  });

  it.each([
    [null, []],
    ['token-1', [{ optedOut: true }, { optedOut: false }]],
  ])('with token %s reports the changes %j to the server', (token, bodies) => {
    const h = harness({ token });
    h.analytics.setEnabled(false);
    h.analytics.setEnabled(false);
    h.analytics.setEnabled(true);
    expect(h.requests.filter((r) => r.path === '/analytics/opt-out').map((r) => r.body)).toEqual(bodies);
    expect(h.product.setEnabled.mock.calls).toEqual([[false], [true]]);
    expect(h.measurement.setEnabled.mock.calls).toEqual([[false], [true]]);
  });

  it('opting back in removes the flag and records again', () => {
    const h = harness();
    h.analytics.setEnabled(false);
    h.analytics.setEnabled(true);
    h.analytics.track('again');
    h.analytics.flushSync();
    expect(localStorage.getItem(ANALYTICS_KEYS.optOut)).toBeNull();
    expect(h.batches().flat().map((e) => e.event)).toEqual(['again']);
  });

  it.each([
    [true, [{ optedOut: true }]],
    [false, []],
  ])('after sign-in, opted out %s re-sends %j', (optedOut, bodies) => {
    if (optedOut) localStorage.setItem(ANALYTICS_KEYS.optOut, 'true');
    const h = harness({ token: 'token-1' });
    h.analytics.reconcileOptOutOnLogin();
    expect(h.requests.map((r) => r.body)).toEqual(bodies);
  });
});

describe('first chat', () => {
  it('is recorded once per install and announced in the page', () => {
    const h = harness();
    const heard = vi.fn();
    window.addEventListener(FIRST_CHAT_EVENT, heard);
    h.analytics.trackFirstChat('deep');
    h.analytics.trackFirstChat('quick');
    window.removeEventListener(FIRST_CHAT_EVENT, heard);
    h.analytics.flushSync();
    const events = h.batches().flat();
    expect(events.map((e) => e.event)).toEqual(['first_chat']);
    expect(events[0]!.metadata).toMatchObject({ chat_mode: 'deep', app: 'vask' });
    expect(heard).toHaveBeenCalledTimes(1);
    expect(localStorage.getItem(ANALYTICS_KEYS.firstChatTracked)).toBe('1');
  });
});

describe('identity', () => {
  it('identifies by id and role and resets on sign-out', () => {
    const h = harness();
    h.analytics.identify({ id: 'u-1', role: 'GUEST' });
    h.analytics.resetIdentity();
    expect(h.product.identify).toHaveBeenCalledWith('u-1', { role: 'GUEST' });
    expect(h.product.register).toHaveBeenCalledWith({ vask_platform: 'macos' });
    expect(h.measurement.setUserId.mock.calls).toEqual([['u-1'], [null]]);
    expect(h.product.reset).toHaveBeenCalledTimes(1);
  });
});
