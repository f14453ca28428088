/**
 * The session ping: tells the API server the application is open, at start and every five
 * minutes. It identifies the install by its device id, so it is part of telemetry and stops
 * with the analytics opt-out.
 */

import { postTelemetry } from './telemetryHttp';
import type { TelemetryTransport } from './telemetryHttp';

export const SESSION_PING_INTERVAL_MS = 300_000;

export interface SessionPingDeps {
  transport: TelemetryTransport;
  platform: string;
  getDeviceId: () => string | null;
  isEnabled: () => boolean;
  isDocumentHidden: () => boolean;
}

export function sendSessionPing(deps: SessionPingDeps): void {
  try {
    if (!deps.isEnabled() || deps.isDocumentHidden()) return;
    const deviceId = deps.getDeviceId();
    if (!deviceId) return;
    void postTelemetry(
      deps.transport,
      '/sessions/ping',
      { deviceId, app: 'vask_terminal', platform: deps.platform },
      { auth: 'optional' },
    );
  } catch {
    /* a missed ping is harmless */
  }
}

/** Starts the ping; returns its stop function. */
export function startSessionPingLoop(deps: SessionPingDeps): () => void {
  sendSessionPing(deps);
  const timer = setInterval(() => sendSessionPing(deps), SESSION_PING_INTERVAL_MS);
  return () => clearInterval(timer);
}
