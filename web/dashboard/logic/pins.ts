/**
 * Pinned chat results as plain data: reading stored pins, the payload size cap, lookup by the
 * answer they came from, which pins a desk shows, and where new pins go on the grid.
 */
import type { WidgetPlacement } from './layoutTypes';

export type PinKind = 'chart' | 'table' | 'json';

export interface Pin {
  id: string;
  title: string;
  kind: PinKind;
  payload: unknown;
  createdAt: number;
  sourceMessageId?: string;
  sourceToolName?: string;
}

export const PIN_WIDGET_PREFIX = 'pin:';
/** Largest payload accepted, as UTF-8 bytes of its JSON text. */
export const PIN_PAYLOAD_CAP_BYTES = 256 * 1024;

const KINDS: readonly PinKind[] = ['chart', 'table', 'json'];

function isPinKind(value: unknown): value is PinKind {
  return typeof value === 'string' && (KINDS as readonly string[]).includes(value);
}

/** Stored pins from any value; entries lacking a well-typed id, title, kind or time are skipped. */
export function readPins(raw: unknown): Pin[] {
  if (!Array.isArray(raw)) return [];
  const pins: Pin[] = [];
  const seen = new Set<string>();
  for (const entry of raw) {
    if (!entry || typeof entry !== 'object') continue;
    const r = entry as Record<string, unknown>;
    if (typeof r.id !== 'string' || r.id === '' || seen.has(r.id)) continue;
    if (typeof r.title !== 'string' || !isPinKind(r.kind)) continue;
    if (typeof r.createdAt !== 'number' || !Number.isFinite(r.createdAt)) continue;
    const pin: Pin = { id: r.id, title: r.title, kind: r.kind, payload: r.payload, createdAt: r.createdAt };
    if (typeof r.sourceMessageId === 'string') pin.sourceMessageId = r.sourceMessageId;
    if (typeof r.sourceToolName === 'string') pin.sourceToolName = r.sourceToolName;
    seen.add(r.id);
    pins.push(pin);
  }
  return pins;
}

export type PayloadCheck = { ok: true; bytes: number } | { ok: false; reason: 'too-large'; capKiB: number } | { ok: false; reason: 'not-serializable' };

/** Whether a payload may be pinned: its JSON text must exist and fit the cap in UTF-8 bytes. */
export function checkPinPayload(payload: unknown, capBytes = PIN_PAYLOAD_CAP_BYTES): PayloadCheck {
  let text: string | undefined;
  try {
    text = JSON.stringify(payload);
  } catch {
    return { ok: false, reason: 'not-serializable' };
  }
  if (text === undefined) return { ok: false, reason: 'not-serializable' };
  const bytes = new TextEncoder().encode(text).length;
  if (bytes > capBytes) return { ok: false, reason: 'too-large', capKiB: Math.floor(capBytes / 1024) };
  return { ok: true, bytes };
}

/** The pin made from one answer's output; both parts of the source must match (absent = absent). */
export function findPinBySource(pins: readonly Pin[], sourceMessageId: string | undefined, sourceToolName: string | undefined): Pin | undefined {
  return pins.find((pin) => pin.sourceMessageId === sourceMessageId && pin.sourceToolName === sourceToolName);
}

/** The pins a dashboard shows: a desk's list when it has one, else every pin. */
export function shownPins(pins: readonly Pin[], pinnedWidgetIds: readonly string[] | undefined): Pin[] {
  if (!pinnedWidgetIds) return [...pins];
  const listed = new Set(pinnedWidgetIds);
  return pins.filter((pin) => listed.has(pin.id));
}

export function pinWidgetId(pinId: string): string {
  return PIN_WIDGET_PREFIX + pinId;
}

/** Grid places of the shown pins: two per row of 6 columns, below the market widgets. */
export function pinPlacements(pins: readonly Pin[]): WidgetPlacement[] {
  return pins.map((pin, i) => ({
    id: pinWidgetId(pin.id),
    defaultLayout: { x: (i % 2) * 6, y: 113 + Math.floor(i / 2) * 7, w: 6, h: 7, minW: 3, minH: 5 },
  }));
}

/** The rows a table pin draws: the payload itself or its first list of objects under a known key. */
export function pinTableRows(payload: unknown): Record<string, unknown>[] | null {
  const isRows = (value: unknown): value is Record<string, unknown>[] =>
    Array.isArray(value) && value.length > 0 && value.every((row) => row !== null && typeof row === 'object' && !Array.isArray(row));
  if (isRows(payload)) return payload;
  if (!payload || typeof payload !== 'object') return null;
  const r = payload as Record<string, unknown>;
  for (const key of ['rows', 'data', 'results', 'tiles', 'movers', 'bars', 'candles', 'series']) {
    if (isRows(r[key])) return r[key];
  }
  return null;
}
