import { describe, expect, it, vi } from 'vitest';
import { createAppMeasurement } from './appMeasurement';
import type { AppMeasurementSdk, AppMeasurementSetup } from './appMeasurement';

function fakeSdk() {
  return {
    logEvent: vi.fn(),
    setUserId: vi.fn(),
    setUserProperties: vi.fn(),
    setCollectionEnabled: vi.fn(),
    getAppInstanceId: vi.fn(async () => 'instance-1'),
  } satisfies AppMeasurementSdk;
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

function setup(overrides: Partial<AppMeasurementSetup> = {}, supported = true) {
  const sdk = fakeSdk();
  const loader = vi.fn(async () => (supported ? sdk : null));
  const config: AppMeasurementSetup = {
    measurementId: 'm-1',
    loader,
    userProperties: () => ({ distribution_channel: 'direct', locale: 'en-US', app_platform: 'macos' }),
    ...overrides,
  };
  return { sdk, loader, config };
}

describe('app-measurement channel', () => {
  it('replays early events trimmed, sets user properties and the remembered user id', async () => {
    const s = setup();
    const channel = createAppMeasurement(s.config, true);
    channel.logEvent('app_open', { long: 'x'.repeat(120) });
    channel.setUserId('u-1');
    channel.init();
    await settle();
    expect(s.sdk.setCollectionEnabled).toHaveBeenCalledWith(true);
    expect(s.sdk.setUserProperties).toHaveBeenCalledWith({ distribution_channel: 'direct', locale: 'en-US', app_platform: 'macos' });
    expect(s.sdk.setUserId).toHaveBeenCalledWith('u-1');
    expect(s.sdk.logEvent).toHaveBeenCalledWith('app_open', { long: 'x'.repeat(100) });
    await expect(channel.appInstanceId()).resolves.toBe('instance-1');
  });

  it.each([
    ['unconfigured', { measurementId: null }, true],
    ['unsupported', {}, false],
  ])('%s, it never yields an instance id', async (_name, overrides, supported) => {
    const s = setup(overrides, supported);
    const channel = createAppMeasurement(s.config, true);
    channel.init();
    channel.logEvent('app_open', {});
    await settle();
    await expect(channel.appInstanceId()).resolves.toBeNull();
    expect(s.sdk.logEvent).not.toHaveBeenCalled();
  });

  it('turns collection off when opted out and drops events', async () => {
    const s = setup();
    const channel = createAppMeasurement(s.config, true);
    channel.init();
    await settle();
    channel.setEnabled(false);
    channel.logEvent('app_open', {});
    expect(s.sdk.setCollectionEnabled).toHaveBeenLastCalledWith(false);
    expect(s.sdk.logEvent).not.toHaveBeenCalled();
    await expect(channel.appInstanceId()).resolves.toBeNull();
  });

  it('is not loaded while opted out, and loads on opt-in', async () => {
    const s = setup();
    const channel = createAppMeasurement(s.config, false);
    channel.init();
    expect(s.loader).not.toHaveBeenCalled();
    channel.setEnabled(true);
    await settle();
    expect(s.loader).toHaveBeenCalledTimes(1);
  });
});
