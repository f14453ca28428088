import { describe, expect, it } from 'vitest';
import { classifyDevice, classifyWindow, shellModeFor } from './deviceClass';
import type { DeviceValues } from './deviceClass';

const MAC_UA = 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko)';
const ANDROID_UA = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Chrome/120 Mobile Safari/537.36';
const ANDROID_TABLET_UA = 'Mozilla/5.0 (Linux; Android 14; SM-X710) AppleWebKit/537.36 Chrome/120 Safari/537.36';
const FOLD_UA = 'Mozilla/5.0 (Linux; Android 14; SM-F946B) AppleWebKit/537.36 Chrome/120 Safari/537.36';
const IPHONE_UA = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) Mobile/15E148';
const IPAD_DESKTOP_UA = 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 Mobile/15E148';

const desktop: DeviceValues = {
  userAgent: MAC_UA,
  platformHint: 'MacIntel',
  maxTouchPoints: 0,
  width: 1440,
  height: 900,
  segmentCount: 1,
  displayMode: 'browser',
};

describe('shellModeFor', () => {
  it.each([
    [390, 844, 'cover'], // phone portrait: long side at least twice the short one
    [844, 390, 'cover'],
    [2000, 900, 'cover'],
    [2000, 1000, 'multi-panel'], // short side not under 1000
    [599, 700, 'cover'],
    [600, 700, 'narrow-tablet'],
    [899, 1000, 'narrow-tablet'],
    [900, 1000, 'multi-panel'],
  ] as const)('%i x %i is %s', (width, height, mode) => {
    expect(shellModeFor(width, height)).toBe(mode);
  });
});

describe('classifyDevice', () => {
  it.each([
    ['Mac desktop', {}, { device_os: 'other', device_form_factor: 'desktop', device_foldable: false }],
    ['Mac desktop with a near-square window', { width: 1200, height: 1000 }, { device_form_factor: 'desktop', device_foldable: false }],
    ['narrow desktop window without touch', { width: 500, height: 700 }, { shell_mode: 'cover', device_form_factor: 'desktop' }],
    ['Android phone', { userAgent: ANDROID_UA, maxTouchPoints: 5, width: 412, height: 915 }, { device_os: 'android', device_form_factor: 'phone', android_tablet_or_foldable: false }],
    ['Android tablet', { userAgent: ANDROID_TABLET_UA, maxTouchPoints: 5, width: 1280, height: 800 }, { device_os: 'android', device_form_factor: 'tablet', android_tablet_or_foldable: true }],
    ['Android platform hint only', { userAgent: 'Mozilla/5.0 (X11; Linux x86_64)', platformHint: 'Android', maxTouchPoints: 5, width: 800, height: 1280 }, { device_os: 'android', device_form_factor: 'tablet' }],
    ['named foldable', { userAgent: FOLD_UA, maxTouchPoints: 5, width: 412, height: 915 }, { device_foldable: true, android_tablet_or_foldable: true }],
    ['unfolded touch device by shape', { userAgent: ANDROID_UA, maxTouchPoints: 5, width: 720, height: 900 }, { device_foldable: true }],
    ['two viewport segments', { segmentCount: 2 }, { device_foldable: true, viewport_segment_count: 2 }],
    ['iPhone', { userAgent: IPHONE_UA, maxTouchPoints: 5, width: 393, height: 852 }, { device_os: 'ios', device_form_factor: 'phone' }],
    ['iPad with a desktop user agent', { userAgent: IPAD_DESKTOP_UA, maxTouchPoints: 5, width: 1180, height: 820 }, { device_os: 'ios', device_form_factor: 'tablet' }],
    ['touch laptop in a narrow window', { maxTouchPoints: 10, width: 700, height: 1400 }, { shell_mode: 'cover', device_form_factor: 'phone' }],
    ['touch laptop in a tablet-width window', { maxTouchPoints: 10, width: 800, height: 1000 }, { shell_mode: 'narrow-tablet', device_form_factor: 'tablet' }],
    ['installed app window', { displayMode: 'minimal-ui' }, { pwa_display_mode: 'standalone' }],
    ['fractional and negative sizes', { width: 1023.6, height: -4 }, { viewport_css_w: 1024, viewport_css_h: 0 }],
  ] as const)('%s', (_name, overrides, expected) => {
    expect(classifyDevice({ ...desktop, ...overrides })).toMatchObject(expected);
  });
});

describe('classifyWindow', () => {
  it('reads the size and display mode of the window', () => {
    const props = classifyWindow(window);
    expect(props).toMatchObject({
      viewport_css_w: window.innerWidth,
      viewport_css_h: window.innerHeight,
      viewport_segment_count: 1,
      pwa_display_mode: 'browser',
    });
  });
});
