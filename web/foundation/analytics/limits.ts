/** Size limits that keep one event, and the in-memory buffer, bounded. */

export const METADATA_MAX_CHARS = 2048;
export const BUFFER_CAPACITY = 400;
export const BATCH_SIZE = 50;

function jsonLength(value: unknown): number {
  try {
    return JSON.stringify(value).length;
  } catch {
    // Cycles or BigInts cannot be sent as they are; treat them as oversized.
    return Number.POSITIVE_INFINITY;
  }
}

function isPrimitiveField(value: unknown): boolean {
  return value === null || typeof value === 'string' || typeof value === 'number' || typeof value === 'boolean';
}

/**
 * Metadata within the limit is returned unchanged. Longer metadata keeps only its primitive
 * fields, in order, up to the first one that would pass the limit; nested values are dropped.
 * The envelope comes first in every event, so it survives.
 */
export function limitMetadata(
  metadata: Record<string, unknown>,
  maxChars: number = METADATA_MAX_CHARS,
): Record<string, unknown> {
  if (jsonLength(metadata) <= maxChars) return metadata;
  const out: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(metadata)) {
    if (!isPrimitiveField(value)) continue;
    out[key] = value;
    if (jsonLength(out) > maxChars) {
      delete out[key];
      break;
    }
  }
  return out;
}
