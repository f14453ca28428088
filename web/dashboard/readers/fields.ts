/**
 * Field readers for server answers: a wrong-typed field reads as absent, and texts shown to the
 * user are plain, single-line and free of vendor names.
 */
import { redactVendorNames } from '../../foundation/api';

export type Obj = Record<string, unknown>;

export function asObject(value: unknown): Obj | null {
  return value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as Obj) : null;
}

export function asArray(value: unknown): unknown[] {
  return Array.isArray(value) ? value : [];
}

/** A finite number, or null (numeric strings are not numbers here). */
export function num(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) ? value : null;
}

export function numOr(value: unknown, fallback: number): number {
  return num(value) ?? fallback;
}

export function str(value: unknown): string | null {
  return typeof value === 'string' ? value : null;
}

const CONTROL = /[\u0000-\u001f\u007f-\u009f\u2028\u2029]+/g;

/** A server text made fit to show: control characters and line breaks become spaces, vendors go. */
export function plainText(value: unknown, maxLength = 200): string | null {
  if (typeof value !== 'string') return null;
  const text = redactVendorNames(value.replace(CONTROL, ' ').replace(/\s+/g, ' ').trim());
  if (!text) return null;
  return text.length > maxLength ? `${text.slice(0, maxLength - 1)}…` : text;
}

/** Entries of an object-valued map whose values are objects. */
export function objectEntries(value: unknown): [string, Obj][] {
  const map = asObject(value);
  if (!map) return [];
  const out: [string, Obj][] = [];
  for (const [key, entry] of Object.entries(map)) {
    const o = asObject(entry);
    if (o && key) out.push([key, o]);
  }
  return out;
}
