import { describe, expect, it, vi } from 'vitest';
import { ANALYTICS_KEYS } from '../storage/keys';
import { createProductAnalytics, PRODUCT_ANALYTICS_OPTIONS } from './productAnalytics';
import type { ProductAnalyticsSdk, ProductAnalyticsSetup } from './productAnalytics';

function fakeSdk() {
  return {
    init: vi.fn(),
    capture: vi.fn(),
    register: vi.fn(),
    identify: vi.fn(),
    reset: vi.fn(),
    optOutCapturing: vi.fn(),
    optInCapturing: vi.fn(),
  } satisfies ProductAnalyticsSdk;
}

function setup(overrides: Partial<ProductAnalyticsSetup> = {}) {
  const sdk = fakeSdk();
  let release: () => void = () => {};
  const gate = new Promise<void>((resolve) => {
    release = resolve;
  });
  const loader = vi.fn(async () => {
    await gate;
    return sdk;
  });
  const config: ProductAnalyticsSetup = {
    projectKey: 'key-1',
    loader,
    variant: 'shell',
    superProperties: () => ({ app: 'vask', platform: 'macos' }),
    acquisition: () => null,
    ...overrides,
  };
  const settle = async () => {
    release();
    await new Promise((resolve) => setTimeout(resolve, 0));
  };
  return { sdk, loader, config, settle };
}

describe('product analytics channel', () => {
  it.each([
    ['no project key', { projectKey: null }],
    ['no SDK loader', { loader: null }],
  ])('with %s loads nothing and accepts calls silently', async (_name, overrides) => {
    const s = setup();
    const channel = createProductAnalytics({ ...s.config, ...overrides }, true);
    channel.start();
    channel.capture('app_open', {});
    await s.settle();
    expect(channel.configured).toBe(false);
    expect(s.loader).not.toHaveBeenCalled();
  });

  it('initialises with masking options, registers super properties and replays queued calls', async () => {
    const s = setup();
    const channel = createProductAnalytics(s.config, true);
    channel.capture('early', { a: 1 });
    channel.start();
    channel.identify('u-1', { role: 'USER' });
    await s.settle();
    expect(s.loader).toHaveBeenCalledWith('shell');
    expect(s.sdk.init).toHaveBeenCalledWith('key-1', PRODUCT_ANALYTICS_OPTIONS);
    expect(PRODUCT_ANALYTICS_OPTIONS.sessionRecording).toMatchObject({ maskAllText: true, maskAllInputs: true, recordBody: false, recordHeaders: false });
    expect(s.sdk.register).toHaveBeenCalledWith({ app: 'vask', platform: 'macos' });
    expect(s.sdk.capture).toHaveBeenCalledWith('early', { a: 1 });
    expect(s.sdk.identify).toHaveBeenCalledWith('u-1', { role: 'USER' });
  });

  it('queues at most 40 calls before the SDK is ready', async () => {
    const s = setup();
    const channel = createProductAnalytics(s.config, true);
    channel.start();
    for (let i = 0; i < 45; i++) channel.capture('tick', { i });
    await s.settle();
    expect(s.sdk.capture).toHaveBeenCalledTimes(40);
  });

  it('drops queued calls when opted out and stops capturing', async () => {
    const s = setup();
    const channel = createProductAnalytics(s.config, true);
    channel.start();
    channel.capture('queued', {});
    channel.setEnabled(false);
    channel.capture('after', {});
    await s.settle();
    expect(s.sdk.capture).not.toHaveBeenCalled();
    expect(s.sdk.optOutCapturing).toHaveBeenCalled();
  });

  it('does not start while opted out, and starts when opted back in', async () => {
    const s = setup();
    const channel = createProductAnalytics(s.config, false);
    channel.start();
    expect(s.loader).not.toHaveBeenCalled();
    channel.setEnabled(true);
    await s.settle();
    expect(s.sdk.init).toHaveBeenCalledTimes(1);
    expect(s.sdk.register).toHaveBeenCalled();
  });

  it('captures acquisition_landing once per browsing session', async () => {
    const first = setup({ acquisition: () => ({ utm_source: 'search' }) });
    createProductAnalytics(first.config, true).start();
    await first.settle();
    const second = setup({ acquisition: () => ({ utm_source: 'search' }) });
    createProductAnalytics(second.config, true).start();
    await second.settle();
    expect(first.sdk.capture).toHaveBeenCalledWith('acquisition_landing', { utm_source: 'search' });
    expect(second.sdk.capture).not.toHaveBeenCalled();
    expect(sessionStorage.getItem(ANALYTICS_KEYS.acquisitionLandingSent)).toBe('1');
  });

  it('turns a failing loader into a silent channel', async () => {
    const channel = createProductAnalytics(
      { projectKey: 'k', loader: () => Promise.reject(new Error('blocked')), variant: 'web', superProperties: () => ({}), acquisition: () => null },
      true,
    );
    channel.start();
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(() => channel.capture('x', {})).not.toThrow();
  });
});
