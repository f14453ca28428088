/**
 * Operating-system names that only analytics uses. The envelope and SDK-surface vocabularies
 * live with the other platform names in config/platformNames.
 */

import type { PlatformFlags } from '../config/platform';

type OsFlags = Pick<PlatformFlags, 'isIOSLike' | 'isMac' | 'isWindows'>;

/** Operating system named in the attribution fingerprint; attribution runs on these two only. */
export function attributionOs(flags: OsFlags): 'macos' | 'windows' | null {
  if (flags.isMac) return 'macos';
  if (flags.isWindows) return 'windows';
  return null;
}

/** Platform reported with the app-measurement instance id; other platforms have no instance. */
export function instancePlatform(flags: OsFlags): 'macos' | 'windows' | 'ios' | null {
  if (flags.isIOSLike) return 'ios';
  if (flags.isWindows) return 'windows';
  if (flags.isMac) return 'macos';
  return null;
}
