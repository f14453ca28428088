/**
 * Event metadata: the envelope every event carries, the surface-action envelope, scrubbing and
 * the size limit, and the attribution fields merged into onboarding events.
 */

import { limitMetadata } from './limits';
import { scrubPiiClient } from './scrub';

export interface EnvelopeContext {
  platform: string;
  appVersion: string;
  channel: string;
  sessionId: string;
  deviceId: string | null;
}

export function baseEnvelope(ctx: EnvelopeContext): Record<string, unknown> {
  const envelope: Record<string, unknown> = {
    app: 'vask',
    platform: ctx.platform,
    app_version: ctx.appVersion,
    channel: ctx.channel,
    sessionId: ctx.sessionId,
  };
  if (ctx.deviceId) envelope.deviceId = ctx.deviceId;
  return envelope;
}

/** Envelope first, then the caller's scrubbed properties, then the size limit. */
export function buildMetadata(ctx: EnvelopeContext, properties: Record<string, unknown>): Record<string, unknown> {
  return limitMetadata({ ...baseEnvelope(ctx), ...scrubPiiClient(properties) });
}

export interface SurfaceContext {
  platform: string;
  appVersion: string;
  sessionId: string;
  locale: string;
}

export function surfaceEventName(surface: string, action: string): string {
  return `${surface}.${action}`;
}

export function surfaceProperties(
  surface: string,
  action: string,
  ctx: SurfaceContext,
  properties: Record<string, unknown>,
): Record<string, unknown> {
  return {
    surface,
    action,
    locale: ctx.locale,
    platform: ctx.platform,
    sessionId: ctx.sessionId,
    appVersion: ctx.appVersion,
    ...scrubPiiClient(properties),
  };
}

/**
 * Acquisition fields of the stored attribution summary. The server may nest the campaign under
 * `acquisition` or give it flat; both shapes are read.
 */
export function acquisitionFields(summary: unknown): Record<string, string> {
  if (summary === null || typeof summary !== 'object') return {};
  const root = summary as Record<string, unknown>;
  const nested = root.acquisition !== null && typeof root.acquisition === 'object'
    ? (root.acquisition as Record<string, unknown>)
    : {};
  const pick = (...values: unknown[]): string | undefined =>
    values.find((v): v is string => typeof v === 'string' && v.length > 0);
  const fields: Record<string, string | undefined> = {
    gclid: pick(root.gclid, nested.gclid),
    msclkid: pick(root.msclkid, nested.msclkid),
    utm_source: pick(nested.source, nested.utm_source, root.source, root.utm_source),
    utm_campaign: pick(nested.campaign, nested.utm_campaign, root.campaign, root.utm_campaign),
    utm_medium: pick(nested.medium, nested.utm_medium, root.medium, root.utm_medium),
  };
  const out: Record<string, string> = {};
  for (const [key, value] of Object.entries(fields)) if (value !== undefined) out[key] = value;
  return out;
}

/** Onboarding events carry the install's acquisition; the event's own fields win. */
export function withAttribution(
  event: string,
  metadata: Record<string, unknown>,
  summary: unknown,
): Record<string, unknown> {
  if (!event.startsWith('onboarding_')) return metadata;
  const merged: Record<string, unknown> = { ...metadata };
  for (const [key, value] of Object.entries(acquisitionFields(summary))) {
    if (!(key in merged)) merged[key] = value;
  }
  return merged;
}

export function createSessionId(): string {
  try {
    if (typeof globalThis.crypto?.randomUUID === 'function') return globalThis.crypto.randomUUID();
  } catch {
    /* insecure context: fall through */
  }
  return `s_${Date.now()}`;
}

export function createEventId(): string {
  try {
    if (typeof globalThis.crypto?.randomUUID === 'function') return globalThis.crypto.randomUUID();
  } catch {
    /* insecure context: fall through */
  }
  return `e_${Date.now().toString(36)}_${Math.random().toString(36).slice(2, 10)}`;
}
