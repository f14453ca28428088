/**
 * The analytics façade: records events with their envelope, scrubbed and size-limited, buffers
 * them and sends them in batches to the API server's own event endpoint, mirrors them to the
 * product-analytics and app-measurement channels, and owns the opt-out.
 */

import type { PageEventName } from '../events/pageEvents';
import { readFlag, writeFlag } from '../storage/storage';
import { ANALYTICS_KEYS } from '../storage/keys';
import type { AppMeasurement } from './appMeasurement';
import { readAttributionSummary } from './attribution';
import {
  buildMetadata,
  createEventId,
  surfaceEventName,
  surfaceProperties,
  withAttribution,
} from './envelope';
import type { EnvelopeContext } from './envelope';
import { EventBuffer } from './eventBuffer';
import type { BufferedEvent } from './eventBuffer';
import { runWhenIdle } from './idle';
import { BATCH_SIZE } from './limits';
import { isMeasurementEvent, screenNameFor } from './measurementParams';
import type { ProductAnalytics } from './productAnalytics';
import { scrubPiiClient } from './scrub';
import type { AnalyticsUser } from './sessionWatch';
import { postTelemetry } from './telemetryHttp';
import type { TelemetryTransport } from './telemetryHttp';
import { tierForAction } from './tiers';
import type { Tier } from './tiers';

export const FIRST_FLUSH_DELAY_MS = 10_000;
export const SDK_IDLE_TIMEOUT_MS = 2_000;
export const FIRST_CHAT_EVENT = 'vask:first-chat' satisfies PageEventName;
// A whole batch with keepalive would pass the browser's 64 KiB keepalive budget and be refused.
const KEEPALIVE_MAX_BYTES = 60_000;

export interface AnalyticsDeps {
  transport: TelemetryTransport;
  platform: string;
  appVersion: string;
  channel: string;
  sessionId: string;
  getDeviceId: () => string | null;
  /** The raw language tag of the interface. */
  getLocale: () => string;
  /** Registered with the product SDK as `vask_platform` when a user is identified. */
  sdkSurface: string;
  product: ProductAnalytics;
  measurement: AppMeasurement;
  now?: () => number;
}

export interface Analytics {
  track(event: string, properties?: Record<string, unknown>, tier?: Tier): void;
  emit(surface: string, action: string, properties?: Record<string, unknown>): void;
  emitReach(surface: string, properties?: Record<string, unknown>): void;
  setEnabled(enabled: boolean): void;
  isEnabled(): boolean;
  reconcileOptOutOnLogin(): void;
  /** Sends everything buffered now, in batches. */
  flushSync(): void;
  identify(user: AnalyticsUser): void;
  resetIdentity(): void;
  trackFirstChat(chatMode: string): void;
  screenView(panelId: string): void;
  firstQuery(mode: string): void;
  recordAiAnalysis(mode: string, assetType: string, symbolCount: number): void;
  tourStarted(properties?: Record<string, unknown>): void;
  tourStepShown(properties?: Record<string, unknown>): void;
  onboardingStart(properties?: Record<string, unknown>): void;
}

function guarded<A extends unknown[]>(fn: (...args: A) => void): (...args: A) => void {
  return (...args: A) => {
    try {
      fn(...args);
    } catch {
      /* no analytics failure reaches a feature */
    }
  };
}

export function createAnalytics(deps: AnalyticsDeps): Analytics {
  const now = deps.now ?? Date.now;
  const buffer = new EventBuffer();
  let optedOut = readFlag(ANALYTICS_KEYS.optOut, 'true');
  let flushScheduled = false;
  let firstFlushScheduled = false;

  const envelopeContext = (): EnvelopeContext => ({
    platform: deps.platform,
    appVersion: deps.appVersion,
    channel: deps.channel,
    sessionId: deps.sessionId,
    deviceId: deps.getDeviceId(),
  });

  const overflowEvent = (dropped: number): BufferedEvent => ({
    event: 'analytics_buffer_overflow',
    metadata: buildMetadata(envelopeContext(), { dropped }),
    ts: now(),
    tier: 'A',
    eventId: createEventId(),
  });

  function sendBatch(keepalive: boolean): void {
    const batch = buffer.takeBatch(BATCH_SIZE, overflowEvent);
    if (batch.length === 0) return;
    const events = batch.map((e) => ({
      eventId: e.eventId,
      event: e.event,
      metadata: e.metadata,
      timestamp: new Date(e.ts).toISOString(),
    }));
    const body = { events };
    const small = keepalive && JSON.stringify(body).length < KEEPALIVE_MAX_BYTES;
    // Fire and forget: a failed batch is lost, never retried.
    void postTelemetry(deps.transport, '/analytics/event', body, { auth: 'optional', keepalive: small });
  }

  function runScheduledFlush(): void {
    flushScheduled = false;
    sendBatch(false);
    if (buffer.size > 0 || buffer.dropped > 0) scheduleFlush();
  }

  function scheduleFlush(): void {
    if (flushScheduled) return;
    flushScheduled = true;
    if (!firstFlushScheduled) {
      // The first batch waits a little so start-up events travel together.
      firstFlushScheduled = true;
      setTimeout(runScheduledFlush, FIRST_FLUSH_DELAY_MS);
      return;
    }
    runWhenIdle(runScheduledFlush, SDK_IDLE_TIMEOUT_MS);
  }

  function postOptOut(value: boolean): void {
    void postTelemetry(deps.transport, '/analytics/opt-out', { optedOut: value }, { auth: 'required' });
  }

  function record(event: string, properties: Record<string, unknown>, tier: Tier): void {
    if (optedOut) return;
    const metadata = withAttribution(
      event,
      buildMetadata(envelopeContext(), properties),
      event.startsWith('onboarding_') ? readAttributionSummary() : null,
    );
    buffer.push({ event, metadata, ts: now(), tier, eventId: createEventId() });
    scheduleFlush();
    if (tier !== 'C') runWhenIdle(() => deps.product.capture(event, metadata), SDK_IDLE_TIMEOUT_MS);
    if (isMeasurementEvent(event)) runWhenIdle(() => deps.measurement.logEvent(event, metadata), SDK_IDLE_TIMEOUT_MS);
  }

  function measure(event: string, properties: Record<string, unknown>): void {
    if (optedOut) return;
    const params = scrubPiiClient(properties);
    runWhenIdle(() => deps.measurement.logEvent(event, params), SDK_IDLE_TIMEOUT_MS);
  }

  const api: Analytics = {
    track: guarded((event: string, properties: Record<string, unknown> = {}, tier: Tier = 'B') => {
      record(event, properties, tier);
    }),
    emit: guarded((surface: string, action: string, properties: Record<string, unknown> = {}) => {
      if (optedOut) return;
      const props = surfaceProperties(surface, action, surfaceContext(), properties);
      record(surfaceEventName(surface, action), props, tierForAction(action));
    }),
    emitReach: guarded((surface: string, properties: Record<string, unknown> = {}) => {
      if (optedOut) return;
      record('feature_view', surfaceProperties(surface, 'view', surfaceContext(), properties), 'A');
    }),
    setEnabled: guarded((enabled: boolean) => {
      if (enabled === !optedOut) return;
      optedOut = !enabled;
      writeFlag(ANALYTICS_KEYS.optOut, optedOut, 'true');
      deps.product.setEnabled(enabled);
      deps.measurement.setEnabled(enabled);
      postOptOut(optedOut);
    }),
    isEnabled: () => !optedOut,
    reconcileOptOutOnLogin: guarded(() => {
      if (optedOut) postOptOut(true);
    }),
    flushSync: guarded(() => {
      while (buffer.size > 0 || buffer.dropped > 0) sendBatch(true);
    }),
    identify: guarded((user: AnalyticsUser) => {
      deps.product.identify(user.id, user.role ? { role: user.role } : {});
      deps.product.register({ vask_platform: deps.sdkSurface });
      deps.measurement.setUserId(user.id);
    }),
    resetIdentity: guarded(() => {
      deps.product.reset();
      deps.measurement.setUserId(null);
    }),
    trackFirstChat: guarded((chatMode: string) => {
      if (readFlag(ANALYTICS_KEYS.firstChatTracked)) return;
      writeFlag(ANALYTICS_KEYS.firstChatTracked, true);
      record('first_chat', { chat_mode: chatMode, app: 'vask' }, 'B');
      globalThis.dispatchEvent?.(new Event(FIRST_CHAT_EVENT));
    }),
    screenView: guarded((panelId: string) => measure('screen_view', { screen_name: screenNameFor(panelId) })),
    // The first query's symbol is never sent: no symbol leaves the device through analytics.
    firstQuery: guarded((mode: string) => measure('first_query', { mode })),
    recordAiAnalysis: guarded((mode: string, assetType: string, symbolCount: number) =>
      measure('use_ai_analysis', { mode, asset_type: assetType, symbol_count: symbolCount }),
    ),
    tourStarted: guarded((properties: Record<string, unknown> = {}) => measure('tour_started', properties)),
    tourStepShown: guarded((properties: Record<string, unknown> = {}) => measure('tour_step_shown', properties)),
    onboardingStart: guarded((properties: Record<string, unknown> = {}) => measure('onboarding_start', properties)),
  };

  function surfaceContext() {
    return {
      platform: deps.platform,
      appVersion: deps.appVersion,
      sessionId: deps.sessionId,
      locale: deps.getLocale(),
    };
  }

  return api;
}
