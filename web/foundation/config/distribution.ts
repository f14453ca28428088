/** Which distribution this build is, and the client identity every API request reports. */
import { BUILD_CONFIG } from './buildConfig';
import { platformFlags, type PlatformFlags } from './platform';

export const KNOWN_DISTRIBUTIONS = [
  'mac_dmg',
  'mac_appstore',
  'ios_appstore',
  'win_exe',
  'win_msstore',
  'web',
  'playstore',
] as const;

export type DistributionId = (typeof KNOWN_DISTRIBUTIONS)[number] | 'unknown';

function isKnownDistribution(value: string | null): value is (typeof KNOWN_DISTRIBUTIONS)[number] {
  return value !== null && (KNOWN_DISTRIBUTIONS as readonly string[]).includes(value);
}

export function resolveDistributionId(
  configured: string | null,
  channel: string | null,
  flags: Pick<PlatformFlags, 'isMac' | 'isWindows' | 'isWebDistribution' | 'isPlayDistribution'>,
): DistributionId {
  if (isKnownDistribution(configured)) return configured;
  if (channel === 'appstore') return 'mac_appstore';
  if (flags.isWebDistribution) return 'web';
  if (flags.isPlayDistribution) return 'playstore';
  if (flags.isMac) return 'mac_dmg';
  if (flags.isWindows) return 'win_exe';
  return 'unknown';
}

export type ClientIdentity = 'vask-desktop' | 'vask-web' | 'vask-play';

export function resolveClientIdentity(flags: Pick<PlatformFlags, 'isWebDistribution' | 'isPlayDistribution'>): ClientIdentity {
  if (flags.isPlayDistribution) return 'vask-play';
  if (flags.isWebDistribution) return 'vask-web';
  return 'vask-desktop';
}

export const distributionId: DistributionId = resolveDistributionId(
  BUILD_CONFIG.DISTRIBUTION,
  BUILD_CONFIG.DISTRIBUTION_CHANNEL,
  platformFlags,
);

/** Value of the "X-Client" request header. */
export const CLIENT_IDENTITY: ClientIdentity = resolveClientIdentity(platformFlags);
