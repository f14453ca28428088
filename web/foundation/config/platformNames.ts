/**
 * The platform as each consumer names it. Every vocabulary is derived from the same flags so the
 * configuration request, analytics and error reports agree about the machine.
 */
import { distributionId, type DistributionId } from './distribution';
import { PLATFORM_ENVIRONMENT, platformFlags, type PlatformEnvironment, type PlatformFlags } from './platform';

export type ConfigPlatformName = 'android' | 'ios' | 'macos' | 'windows' | 'linux' | 'web';
export type AnalyticsPlatformName = 'ios' | 'windows' | 'linux' | 'macos' | 'web';
export type AnalyticsSurfaceName = 'ipados' | 'android' | 'web' | 'windows' | 'macos' | 'desktop';
export type ErrorReportingPlatformName = 'web' | 'ios' | 'desktop';
export type DistributionChannelName = 'web' | 'appstore' | 'msstore' | 'playstore' | 'direct';

type Env = Pick<PlatformEnvironment, 'userAgent' | 'platform'>;

/** `platform` of the application configuration request. */
export function configPlatformName(flags: PlatformFlags, env: Env): ConfigPlatformName {
  if (!flags.inShell) return 'web';
  if (flags.isAndroid) return 'android';
  if (flags.isIOSLike) return 'ios';
  if (env.platform.includes('Mac')) return 'macos';
  if (env.platform.includes('Win')) return 'windows';
  return 'linux';
}

/** `platform` of the analytics envelope and the session ping. */
export function analyticsPlatformName(flags: PlatformFlags, env: Env): AnalyticsPlatformName {
  if (!flags.inShell) return 'web';
  if (flags.isIOSLike) return 'ios';
  if (env.userAgent.includes('Win')) return 'windows';
  // A Linux desktop is reported as itself rather than folded into macOS.
  if (flags.isLinux) return 'linux';
  return 'macos';
}

/** The surface name registered with the product-analytics SDK. */
export function analyticsSurfaceName(flags: PlatformFlags): AnalyticsSurfaceName {
  if (flags.isIOSLike) return 'ipados';
  if (flags.isAndroid) return 'android';
  if (!flags.inShell) return 'web';
  if (flags.isWindows) return 'windows';
  if (flags.isMac) return 'macos';
  return 'desktop';
}

export function errorReportingPlatformName(flags: PlatformFlags): ErrorReportingPlatformName {
  if (!flags.inShell) return 'web';
  if (flags.isIOSLike) return 'ios';
  return 'desktop';
}

export function distributionChannelName(id: DistributionId): DistributionChannelName {
  switch (id) {
    case 'web':
      return 'web';
    case 'mac_appstore':
    case 'ios_appstore':
      return 'appstore';
    case 'win_msstore':
      return 'msstore';
    case 'playstore':
      return 'playstore';
    default:
      return 'direct';
  }
}

export interface PlatformNames {
  config: ConfigPlatformName;
  analytics: AnalyticsPlatformName;
  analyticsSurface: AnalyticsSurfaceName;
  errorReporting: ErrorReportingPlatformName;
  distributionChannel: DistributionChannelName;
}

export function computePlatformNames(flags: PlatformFlags, env: Env, id: DistributionId): PlatformNames {
  return {
    config: configPlatformName(flags, env),
    analytics: analyticsPlatformName(flags, env),
    analyticsSurface: analyticsSurfaceName(flags),
    errorReporting: errorReportingPlatformName(flags),
    distributionChannel: distributionChannelName(id),
  };
}

export const platformNames: Readonly<PlatformNames> = Object.freeze(
  computePlatformNames(platformFlags, PLATFORM_ENVIRONMENT, distributionId),
);
