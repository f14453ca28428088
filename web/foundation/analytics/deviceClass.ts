/**
 * Device classification attached to product analytics: operating system, layout mode, form
 * factor and foldable detection, from plain values so it is testable without a window.
 */

export const COVER_MAX_CSS_PX = 600;
export const TABLET_MAX_CSS_PX = 900;

export type DeviceOs = 'android' | 'ios' | 'other';
export type ShellMode = 'cover' | 'narrow-tablet' | 'multi-panel';
export type FormFactor = 'phone' | 'tablet' | 'desktop';

export interface DeviceValues {
  userAgent: string;
  /** navigator.userAgentData.platform or navigator.platform. */
  platformHint: string;
  maxTouchPoints: number;
  width: number;
  height: number;
  segmentCount: number;
  /** The matching display-mode media feature, e.g. "standalone" or "browser". */
  displayMode: string;
}

export interface DeviceProperties {
  device_os: DeviceOs;
  shell_mode: ShellMode;
  device_form_factor: FormFactor;
  device_foldable: boolean;
  android_tablet_or_foldable: boolean;
  pwa_display_mode: 'standalone' | 'browser';
  viewport_css_w: number;
  viewport_css_h: number;
  viewport_segment_count: number;
}

const FOLDABLE_MODELS =
  /SM-F9\d\d|SM-F7\d\d|Pixel Fold|Pixel 9 Pro Fold|Galaxy Z Fold|Galaxy Z Flip|Surface Duo|OPPO Find N|PEUM00|PGU110|Mate X|Honor Magic V|vivo X Fold|Xiaomi MIX Fold|razr/i;

function deviceOs(userAgent: string, platformHint: string): DeviceOs {
  if (/android/i.test(userAgent) || /android/i.test(platformHint)) return 'android';
  if (/iPad|iPhone|iPod/.test(userAgent)) return 'ios';
  if (/Macintosh/.test(userAgent) && /Mobile/.test(userAgent)) return 'ios';
  return 'other';
}

export function shellModeFor(width: number, height: number): ShellMode {
  const shorter = Math.min(width, height);
  const longer = Math.max(width, height);
  if (shorter < 1000 && longer >= 2 * shorter) return 'cover';
  if (width < COVER_MAX_CSS_PX) return 'cover';
  if (width < TABLET_MAX_CSS_PX) return 'narrow-tablet';
  return 'multi-panel';
}

function formFactorFor(mode: ShellMode, os: DeviceOs, touch: boolean, mobile: boolean): FormFactor {
  if (mode === 'cover') return touch || mobile ? 'phone' : 'desktop';
  if (os !== 'other') return 'tablet';
  if (mode === 'narrow-tablet' && touch) return 'tablet';
  return 'desktop';
}

function cssPixels(value: number): number {
  return Number.isFinite(value) ? Math.max(0, Math.round(value)) : 0;
}

export function classifyDevice(values: DeviceValues): DeviceProperties {
  const width = cssPixels(values.width);
  const height = cssPixels(values.height);
  const os = deviceOs(values.userAgent, values.platformHint);
  const touch = values.maxTouchPoints > 0;
  const mobile = os !== 'other' || /Mobi/i.test(values.userAgent);
  const mode = shellModeFor(width, height);

  const formFactor = formFactorFor(mode, os, touch, mobile);

  const shorter = Math.min(width, height);
  const longer = Math.max(width, height);
  const ratio = shorter > 0 ? longer / shorter : 0;
  // The near-square heuristic describes an unfolded phone. A desktop window is often that shape
  // too, so it only counts on a touch or mobile device.
  const foldableShape = (touch || mobile) && ratio >= 1.05 && ratio <= 1.45 && shorter >= 600 && longer >= 700;
  const foldable = FOLDABLE_MODELS.test(values.userAgent) || values.segmentCount >= 2 || foldableShape;

  const standalone = ['standalone', 'fullscreen', 'minimal-ui'].includes(values.displayMode);

  return {
    device_os: os,
    shell_mode: mode,
    device_form_factor: formFactor,
    device_foldable: foldable,
    android_tablet_or_foldable: os === 'android' && (formFactor === 'tablet' || foldable),
    pwa_display_mode: standalone ? 'standalone' : 'browser',
    viewport_css_w: width,
    viewport_css_h: height,
    viewport_segment_count: values.segmentCount,
  };
}

interface SegmentedViewport {
  segments?: ArrayLike<unknown> | null;
}

function segmentCount(win: Window): number {
  const viewport = (win as unknown as { viewport?: SegmentedViewport }).viewport;
  const visual = win.visualViewport as unknown as SegmentedViewport | null;
  const segments = viewport?.segments ?? visual?.segments;
  return segments && segments.length > 0 ? segments.length : 1;
}

function displayMode(win: Window): string {
  if (typeof win.matchMedia !== 'function') return 'browser';
  for (const mode of ['fullscreen', 'standalone', 'minimal-ui']) {
    if (win.matchMedia(`(display-mode: ${mode})`).matches) return mode;
  }
  return 'browser';
}

export function classifyWindow(win: Window): DeviceProperties {
  const nav = win.navigator;
  const uaData = (nav as unknown as { userAgentData?: { platform?: string } }).userAgentData;
  return classifyDevice({
    userAgent: nav.userAgent ?? '',
    platformHint: uaData?.platform ?? nav.platform ?? '',
    maxTouchPoints: nav.maxTouchPoints ?? 0,
    width: win.innerWidth,
    height: win.innerHeight,
    segmentCount: segmentCount(win),
    displayMode: displayMode(win),
  });
}

/** The classification registered with the product-analytics SDK; empty when there is no window. */
export function analyticsDeviceProperties(): Partial<DeviceProperties> {
  try {
    return typeof window === 'undefined' ? {} : classifyWindow(window);
  } catch {
    return {};
  }
}
