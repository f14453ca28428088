import { describe, expect, it } from 'vitest';
import { attributionOs, envelopePlatform, instancePlatform, sdkSurface } from './platformNames';
import type { PlatformFacts } from './platformNames';

const mac: PlatformFacts = {
  inShell: true,
  isIOSLike: false,
  isAndroid: false,
  isMac: true,
  isWindows: false,
  userAgent: 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15',
  platform: 'MacIntel',
};
const windows: PlatformFacts = {
  ...mac,
  isMac: false,
  isWindows: true,
  userAgent: 'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36',
  platform: 'Win32',
};
const linux: PlatformFacts = {
  ...mac,
  isMac: false,
  userAgent: 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 QtWebEngine/6.4.2 Chrome/102.0',
  platform: 'Linux x86_64',
};
const ipad: PlatformFacts = { ...mac, isMac: false, isIOSLike: true, userAgent: 'Mozilla/5.0 (iPad; CPU OS 17_0)' };
const browser: PlatformFacts = { ...mac, inShell: false };

describe('platform names', () => {
  it.each([
    ['macOS shell', mac, 'macos', 'macos', 'macos', 'macos'],
    ['Windows shell', windows, 'windows', 'windows', 'windows', 'windows'],
    ['Linux shell', linux, 'linux', 'desktop', null, null],
    ['iPad', ipad, 'ios', 'ipados', null, 'ios'],
    ['browser on a Mac', browser, 'web', 'web', 'macos', 'macos'],
  ] as const)('%s', (_name, facts, envelope, surface, os, instance) => {
    expect(envelopePlatform(facts)).toBe(envelope);
    expect(sdkSurface(facts)).toBe(surface);
    expect(attributionOs(facts)).toBe(os);
    expect(instancePlatform(facts)).toBe(instance);
  });
});
