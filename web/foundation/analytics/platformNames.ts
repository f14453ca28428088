/**
 * Platform names in the vocabularies analytics reports. Derived from the boot platform flags.
 */

export interface PlatformFacts {
  inShell: boolean;
  isIOSLike: boolean;
  isAndroid: boolean;
  isMac: boolean;
  isWindows: boolean;
  userAgent: string;
  /** navigator.platform, e.g. "MacIntel", "Win32", "Linux x86_64". */
  platform: string;
}

export type EnvelopePlatform = 'ios' | 'windows' | 'linux' | 'macos' | 'web';

/**
 * The `platform` of every event envelope and of the session ping. The shell also runs on Linux;
 * reporting it as macOS would misfile every Linux install, so a Linux platform string says so.
 */
export function envelopePlatform(facts: PlatformFacts): EnvelopePlatform {
  if (!facts.inShell) return 'web';
  if (facts.isIOSLike) return 'ios';
  if (facts.userAgent.includes('Win')) return 'windows';
  if (facts.platform.includes('Linux')) return 'linux';
  return 'macos';
}

export type SdkSurface = 'ipados' | 'android' | 'web' | 'windows' | 'macos' | 'desktop';

/** Super property registered with the product-analytics SDK: the first name that applies. */
export function sdkSurface(facts: PlatformFacts): SdkSurface {
  if (facts.isIOSLike) return 'ipados';
  if (facts.isAndroid) return 'android';
  if (!facts.inShell) return 'web';
  if (facts.isWindows) return 'windows';
  if (facts.isMac) return 'macos';
  return 'desktop';
}

/** Operating system named in the attribution fingerprint; attribution runs on these two only. */
export function attributionOs(facts: PlatformFacts): 'macos' | 'windows' | null {
  if (facts.isMac) return 'macos';
  if (facts.isWindows) return 'windows';
  return null;
}

/** Platform reported with the app-measurement instance id; other platforms have no instance. */
export function instancePlatform(facts: PlatformFacts): 'macos' | 'windows' | 'ios' | null {
  if (facts.isIOSLike) return 'ios';
  if (facts.isWindows) return 'windows';
  if (facts.isMac) return 'macos';
  return null;
}
