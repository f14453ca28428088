/**
 * Small readers for server replies: every field is checked for its type, so a wrong type reads
 * as absent and a non-finite number never reaches a chart or a computation.
 */
import { toNumber } from '../../foundation/i18n/formatters';

export type Json = Record<string, unknown>;

export function asRecord(value: unknown): Json | null {
  return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Json) : null;
}

export function asArray(value: unknown): unknown[] {
  return Array.isArray(value) ? value : [];
}

/** A finite number (numeric strings accepted), else undefined. */
export function num(value: unknown): number | undefined {
  return toNumber(value) ?? undefined;
}

/** A positive finite number, else undefined. */
export function positive(value: unknown): number | undefined {
  const n = toNumber(value);
  return n !== null && n > 0 ? n : undefined;
}

/** A non-blank string, trimmed and cut to `max` characters, else undefined. */
export function text(value: unknown, max = 2000): string | undefined {
  if (typeof value !== 'string') return undefined;
  const trimmed = value.trim();
  return trimmed === '' ? undefined : trimmed.slice(0, max);
}

export function bool(value: unknown): boolean | undefined {
  return typeof value === 'boolean' ? value : undefined;
}

/** The first list among a reply that is a list itself, or whose given keys hold one. */
export function listIn(value: unknown, ...keys: string[]): unknown[] {
  if (Array.isArray(value)) return value;
  const record = asRecord(value);
  if (!record) return [];
  for (const key of keys) if (Array.isArray(record[key])) return record[key] as unknown[];
  return [];
}

/** Drops undefined fields so records compare and serialise cleanly. */
export function compact<T extends object>(record: T): T {
  const out = {} as T;
  for (const [key, value] of Object.entries(record)) if (value !== undefined) (out as Json)[key] = value;
  return out;
}
