/**
 * Install attribution: a pending token received by deep link is kept until the signed-in user's
 * claim succeeds; the server's answer is kept as the attribution summary that onboarding events
 * carry. The claim sends a device fingerprint, so it only runs while analytics is enabled.
 */

import { readJson, readFlag, readString, removeKey, writeFlag, writeJson, writeString } from '../storage/storage';
import { ANALYTICS_KEYS } from '../storage/keys';
import { postTelemetry } from './telemetryHttp';
import type { TelemetryTransport } from './telemetryHttp';

export interface AttributionFingerprint {
  os: 'macos' | 'windows';
  locale: string;
  timezone: string;
  screen: string;
}

export interface AttributionDeps {
  transport: TelemetryTransport;
  /** Attribution runs on macOS and Windows only; null elsewhere. */
  os: 'macos' | 'windows' | null;
  distribution: string;
  isEnabled: () => boolean;
  /** The shell's application version, or null when the shell cannot tell. */
  getShellVersion: () => Promise<string | null>;
}

export function buildFingerprint(os: 'macos' | 'windows'): AttributionFingerprint {
  let timezone = '';
  try {
    timezone = Intl.DateTimeFormat().resolvedOptions().timeZone ?? '';
  } catch {
    /* no time-zone data */
  }
  const screen = globalThis.screen;
  return {
    os,
    locale: globalThis.navigator?.language ?? '',
    timezone,
    screen: screen ? `${screen.width}x${screen.height}` : '',
  };
}

export function rememberAttributionToken(token: string): void {
  if (token) writeString(ANALYTICS_KEYS.attributionPendingToken, token);
}

function isObject(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

export function readAttributionSummary(): Record<string, unknown> | null {
  return readJson(ANALYTICS_KEYS.attributionSummary, isObject);
}

export function isAttributionClaimed(): boolean {
  return readFlag(ANALYTICS_KEYS.attributionClaimed);
}

let inFlight: Promise<void> | null = null;

/** Claims once per install; concurrent calls share one request. Failures leave it for next time. */
export function claimAttribution(deps: AttributionDeps): Promise<void> {
  if (inFlight) return inFlight;
  inFlight = runClaim(deps).finally(() => {
    inFlight = null;
  });
  return inFlight;
}

async function runClaim(deps: AttributionDeps): Promise<void> {
  try {
    if (!deps.os || !deps.isEnabled() || isAttributionClaimed()) return;
    if (!deps.transport.getAccessToken()) return;
    const token = readString(ANALYTICS_KEYS.attributionPendingToken);
    const shellVersion = await deps.getShellVersion().catch(() => null);
    const body: Record<string, unknown> = {
      fingerprint: buildFingerprint(deps.os),
      appVersion: shellVersion || '0.0.0',
      distribution: deps.distribution,
    };
    if (token) body.token = token;
    // The user may have opted out while the version was being read.
    if (!deps.isEnabled()) return;
    const response = await postTelemetry(deps.transport, '/attribution/claim', body, { auth: 'required' });
    if (!response?.ok) return;
    const summary: unknown = await response.json().catch(() => null);
    if (isObject(summary)) writeJson(ANALYTICS_KEYS.attributionSummary, summary);
    writeFlag(ANALYTICS_KEYS.attributionClaimed, true);
    if (token) removeKey(ANALYTICS_KEYS.attributionPendingToken);
  } catch {
    /* attribution is best effort */
  }
}
