/**
 * Values fixed when the web UI is built. They arrive as VASK_* build settings and are read once;
 * `readBuildConfig` is pure so the rules can be checked without a build.
 */
import { version as packageVersion } from '../../package.json';

export interface PushConfig {
  apiKey?: string;
  appId?: string;
  senderId?: string;
  projectId?: string;
  vapidKey?: string;
  [setting: string]: unknown;
}

export interface BuildConfig {
  /** Base URL of the API server, without a trailing slash. Empty only when the build is broken. */
  API_URL: string;
  APP_VERSION: string;
  /** As configured; `distributionId` resolves it against the platform. */
  DISTRIBUTION: string | null;
  DISTRIBUTION_CHANNEL: string | null;
  ERROR_REPORTING_DSN: string | null;
  ERROR_REPORTING_ENV: string;
  ERROR_REPORTING_RELEASE: string;
  PUSH_CONFIG: PushConfig | null;
  /** The product's download page, offered when an update cannot be installed in place. */
  DOWNLOAD_URL: string | null;
}

export interface BuildConfigResult {
  config: BuildConfig;
  /** Set when the build cannot work at all (no usable API address); the page shows it instead of the app. */
  fatalProblem: string | null;
  /** Settings that were present but unusable and have been ignored. */
  warnings: string[];
}

type RawEnv = Partial<Record<string, string | undefined>>;

function setting(env: RawEnv, name: string): string | null {
  const value = env[name];
  if (typeof value !== 'string') return null;
  const trimmed = value.trim();
  return trimmed === '' ? null : trimmed;
}

function checkApiUrl(raw: string | null): { url: string; problem: string | null } {
  if (raw === null) {
    return { url: '', problem: 'This build has no API server address: set VASK_API_URL when building the web UI.' };
  }
  let parsed: URL;
  try {
    parsed = new URL(raw);
  } catch {
    return { url: '', problem: `VASK_API_URL is not a valid URL: ${raw}` };
  }
  if (parsed.protocol !== 'https:' && parsed.protocol !== 'http:') {
    return { url: '', problem: `VASK_API_URL must be an http(s) address: ${raw}` };
  }
  return { url: raw.replace(/\/+$/, ''), problem: null };
}

function parsePushConfig(raw: string | null, warnings: string[]): PushConfig | null {
  if (raw === null) return null;
  try {
    const parsed: unknown = JSON.parse(raw);
    if (parsed && typeof parsed === 'object' && !Array.isArray(parsed)) return parsed as PushConfig;
  } catch {
    /* reported below */
  }
  warnings.push('VASK_PUSH_CONFIG is not a JSON object; push messaging stays off.');
  return null;
}

export function readBuildConfig(env: RawEnv, fallbackVersion: string = packageVersion): BuildConfigResult {
  const warnings: string[] = [];
  const api = checkApiUrl(setting(env, 'VASK_API_URL'));
  const appVersion = setting(env, 'VASK_APP_VERSION') ?? fallbackVersion;
  const config: BuildConfig = {
    API_URL: api.url,
    APP_VERSION: appVersion,
    DISTRIBUTION: setting(env, 'VASK_DISTRIBUTION'),
    DISTRIBUTION_CHANNEL: setting(env, 'VASK_DISTRIBUTION_CHANNEL'),
    ERROR_REPORTING_DSN: setting(env, 'VASK_ERROR_REPORTING_DSN'),
    ERROR_REPORTING_ENV: setting(env, 'VASK_ERROR_REPORTING_ENV') ?? 'production',
    ERROR_REPORTING_RELEASE: setting(env, 'VASK_ERROR_REPORTING_RELEASE') ?? `vask-terminal@${appVersion}`,
    PUSH_CONFIG: parsePushConfig(setting(env, 'VASK_PUSH_CONFIG'), warnings),
    DOWNLOAD_URL: setting(env, 'VASK_DOWNLOAD_URL'),
  };
  return { config, fatalProblem: api.problem, warnings };
}

// Vite replaces each import.meta.env.VASK_* reference at build time, so they are listed one by one.
const built = readBuildConfig({
  VASK_API_URL: import.meta.env.VASK_API_URL,
  VASK_APP_VERSION: import.meta.env.VASK_APP_VERSION,
  VASK_DISTRIBUTION: import.meta.env.VASK_DISTRIBUTION,
  VASK_DISTRIBUTION_CHANNEL: import.meta.env.VASK_DISTRIBUTION_CHANNEL,
  VASK_ERROR_REPORTING_DSN: import.meta.env.VASK_ERROR_REPORTING_DSN,
  VASK_ERROR_REPORTING_ENV: import.meta.env.VASK_ERROR_REPORTING_ENV,
  VASK_ERROR_REPORTING_RELEASE: import.meta.env.VASK_ERROR_REPORTING_RELEASE,
  VASK_PUSH_CONFIG: import.meta.env.VASK_PUSH_CONFIG,
  VASK_DOWNLOAD_URL: import.meta.env.VASK_DOWNLOAD_URL,
});

export const BUILD_CONFIG: Readonly<BuildConfig> = Object.freeze(built.config);
export const BUILD_CONFIG_PROBLEM: string | null = built.fatalProblem;
export const BUILD_CONFIG_WARNINGS: readonly string[] = built.warnings;
export const API_URL: string = BUILD_CONFIG.API_URL;
export const APP_VERSION: string = BUILD_CONFIG.APP_VERSION;
