/**
 * Platform flags, computed once when the module loads. `computePlatformFlags` holds the rules
 * over plain values so they can be checked for any device.
 */
import { BUILD_CONFIG } from './buildConfig';
import { isInShell } from '../shell/bridge';

export interface PlatformEnvironment {
  userAgent: string;
  /** navigator.platform, for example "MacIntel", "Win32", "Linux x86_64". */
  platform: string;
  maxTouchPoints: number;
  inShell: boolean;
  distributionChannel: string | null;
}

export interface PlatformFlags {
  inShell: boolean;
  isIOSLike: boolean;
  isAndroid: boolean;
  isTouch: boolean;
  isMac: boolean;
  isWindows: boolean;
  /** A desktop Linux (the shell's development and test platform). */
  isLinux: boolean;
  isWebDistribution: boolean;
  isPlayDistribution: boolean;
  /** Shortcut labels show "Cmd"/"⌘" rather than "Ctrl". */
  usesCmdKey: boolean;
}

export function computePlatformFlags(env: PlatformEnvironment): PlatformFlags {
  const ua = env.userAgent;
  const isAndroid = /Android/i.test(ua);
  const isIOSLike =
    /iPad|iPhone|iPod/.test(ua) ||
    (env.platform === 'MacIntel' && env.maxTouchPoints > 1) ||
    (env.inShell && env.maxTouchPoints > 1 && !isAndroid);
  const isTouch = isIOSLike || isAndroid;
  const isMac = env.platform.includes('Mac') && !isIOSLike;
  const isWindows = env.platform.includes('Win') && !isTouch;
  const isLinux = env.platform.includes('Linux') && !isAndroid;
  return {
    inShell: env.inShell,
    isIOSLike,
    isAndroid,
    isTouch,
    isMac,
    isWindows,
    isLinux,
    isWebDistribution: !env.inShell && env.distributionChannel === 'web',
    isPlayDistribution: env.distributionChannel === 'playstore',
    usesCmdKey: isMac || isIOSLike,
  };
}

export function readPlatformEnvironment(): PlatformEnvironment {
  const nav = typeof navigator === 'undefined' ? undefined : navigator;
  return {
    userAgent: nav?.userAgent ?? '',
    platform: nav?.platform ?? '',
    maxTouchPoints: nav?.maxTouchPoints ?? 0,
    inShell: isInShell(),
    distributionChannel: BUILD_CONFIG.DISTRIBUTION_CHANNEL,
  };
}

export const PLATFORM_ENVIRONMENT: Readonly<PlatformEnvironment> = Object.freeze(readPlatformEnvironment());
export const platformFlags: Readonly<PlatformFlags> = Object.freeze(computePlatformFlags(PLATFORM_ENVIRONMENT));
