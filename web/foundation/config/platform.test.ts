import { describe, expect, it } from 'vitest';
import { resolveClientIdentity, resolveDistributionId } from './distribution';
import { computePlatformFlags, type PlatformEnvironment } from './platform';
import { computePlatformNames } from './platformNames';

const UA = {
  mac: 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko)',
  ipad: 'Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X) AppleWebKit/605.1.15',
  iphone: 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15',
  android: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Chrome/120.0 Mobile Safari/537.36',
  windows: 'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 Chrome/120.0 Safari/537.36',
  linux: 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) QtWebEngine/6.4.2 Chrome/102.0 Safari/537.36',
};

function env(overrides: Partial<PlatformEnvironment>): PlatformEnvironment {
  return { userAgent: UA.mac, platform: 'MacIntel', maxTouchPoints: 0, inShell: true, distributionChannel: null, ...overrides };
}

describe('platform flags', () => {
  it.each([
    ['macOS shell', env({}), { isMac: true, isIOSLike: false, isTouch: false, isWindows: false, isLinux: false, usesCmdKey: true }],
    ['iPad that reports MacIntel with touch', env({ inShell: false, maxTouchPoints: 5 }), { isMac: false, isIOSLike: true, isTouch: true, usesCmdKey: true }],
    ['iPhone', env({ userAgent: UA.iphone, platform: 'iPhone', inShell: false }), { isIOSLike: true, isTouch: true, isMac: false }],
    ['touch screen inside the shell', env({ userAgent: UA.linux, platform: 'Linux x86_64', maxTouchPoints: 10 }), { isIOSLike: true, isTouch: true, isLinux: true }],
    ['Android inside the shell with touch', env({ userAgent: UA.android, platform: 'Linux armv8l', maxTouchPoints: 5 }), { isAndroid: true, isIOSLike: false, isTouch: true, isLinux: false }],
    ['Windows', env({ userAgent: UA.windows, platform: 'Win32' }), { isWindows: true, isMac: false, usesCmdKey: false }],
    ['Windows tablet', env({ userAgent: UA.windows, platform: 'Win32', inShell: false, maxTouchPoints: 10, distributionChannel: null }), { isWindows: true, isTouch: false }],
    ['Linux shell', env({ userAgent: UA.linux, platform: 'Linux x86_64' }), { isLinux: true, isMac: false, isWindows: false, usesCmdKey: false }],
  ])('%s', (_label, input, expected) => {
    expect(computePlatformFlags(input)).toMatchObject(expected);
  });

  it.each([
    [false, 'web', true],
    [true, 'web', false],
    [false, null, false],
    [false, 'playstore', false],
  ])('web distribution when inShell=%s and channel=%s: %s', (inShell, channel, expected) => {
    expect(computePlatformFlags(env({ inShell, distributionChannel: channel })).isWebDistribution).toBe(expected);
  });
});

describe('distribution id', () => {
  const flags = (o: Partial<PlatformEnvironment>) => computePlatformFlags(env(o));
  it.each([
    ['a known configured id wins', 'win_msstore', null, flags({}), 'win_msstore'],
    ['"unknown" is not a configured id', 'unknown', null, flags({}), 'mac_dmg'],
    ['the App Store channel', null, 'appstore', flags({}), 'mac_appstore'],
    ['the web channel outside the shell', null, 'web', flags({ inShell: false, distributionChannel: 'web' }), 'web'],
    ['the Play channel', null, 'playstore', flags({ distributionChannel: 'playstore' }), 'playstore'],
    ['a Mac without configuration', null, null, flags({}), 'mac_dmg'],
    ['Windows without configuration', null, null, flags({ userAgent: UA.windows, platform: 'Win32' }), 'win_exe'],
    ['Linux without configuration', null, null, flags({ userAgent: UA.linux, platform: 'Linux x86_64' }), 'unknown'],
  ])('%s', (_label, configured, channel, f, expected) => {
    expect(resolveDistributionId(configured, channel, f)).toBe(expected);
  });

  it.each([
    [{ isWebDistribution: false, isPlayDistribution: false }, 'vask-desktop'],
    [{ isWebDistribution: true, isPlayDistribution: false }, 'vask-web'],
    [{ isWebDistribution: false, isPlayDistribution: true }, 'vask-play'],
  ])('client identity for %j is %s', (f, expected) => {
    expect(resolveClientIdentity(f)).toBe(expected);
  });
});

describe('platform names', () => {
  it.each([
    ['macOS desktop', env({}), 'mac_dmg', { config: 'macos', analytics: 'macos', analyticsSurface: 'macos', errorReporting: 'desktop', distributionChannel: 'direct' }],
    ['Linux desktop', env({ userAgent: UA.linux, platform: 'Linux x86_64' }), 'unknown', { config: 'linux', analytics: 'linux', analyticsSurface: 'desktop', errorReporting: 'desktop', distributionChannel: 'direct' }],
    ['Windows desktop', env({ userAgent: UA.windows, platform: 'Win32' }), 'win_msstore', { config: 'windows', analytics: 'windows', analyticsSurface: 'windows', distributionChannel: 'msstore' }],
    ['iPad in the shell', env({ maxTouchPoints: 5 }), 'ios_appstore', { config: 'ios', analytics: 'ios', analyticsSurface: 'ipados', errorReporting: 'ios', distributionChannel: 'appstore' }],
    ['Android in the shell', env({ userAgent: UA.android, platform: 'Linux armv8l', maxTouchPoints: 5 }), 'playstore', { config: 'android', analyticsSurface: 'android', distributionChannel: 'playstore' }],
    ['a plain browser', env({ inShell: false }), 'web', { config: 'web', analytics: 'web', analyticsSurface: 'web', errorReporting: 'web', distributionChannel: 'web' }],
  ] as const)('%s', (_label, input, id, expected) => {
    expect(computePlatformNames(computePlatformFlags(input), input, id)).toMatchObject(expected);
  });
});
