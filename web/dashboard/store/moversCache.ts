/**
 * Every mover read goes through a two-level cache keyed by the request path: memory and local
 * storage ("vask:movers-cache:" + path, `{data, storedAt}`). Answers younger than 60 s are used
 * without asking; a failed request falls back to an answer younger than 15 minutes.
 */
import { KEY_FAMILIES } from '../../foundation/storage/keys';
import { readString, writeString } from '../../foundation/storage/storage';
import { createCachedLoader, type CachePersistence, type DataClock } from '../../market';

export const MOVERS_FRESH_MS = 60_000;
export const MOVERS_FALLBACK_MS = 15 * 60_000;

/** Local storage as the second level; corrupt entries read as absent. */
export const storagePersistence: CachePersistence<unknown> = {
  read(path) {
    const text = readString(`${KEY_FAMILIES.moversCache}${path}`);
    if (text === null) return null;
    try {
      const parsed: unknown = JSON.parse(text);
      if (!parsed || typeof parsed !== 'object') return null;
      const { data, storedAt } = parsed as { data?: unknown; storedAt?: unknown };
      if (typeof storedAt !== 'number' || !Number.isFinite(storedAt) || data === undefined) return null;
      return { value: data, storedAt };
    } catch {
      return null;
    }
  },
  write(path, entry) {
    writeString(`${KEY_FAMILIES.moversCache}${path}`, JSON.stringify({ data: entry.value, storedAt: entry.storedAt }));
  },
};

export function createMoversCache(load: (path: string) => Promise<unknown>, options: { persist?: CachePersistence<unknown>; clock?: Pick<DataClock, 'now'> } = {}) {
  return createCachedLoader<unknown>({
    load,
    freshForMs: MOVERS_FRESH_MS,
    fallbackMaxAgeMs: MOVERS_FALLBACK_MS,
    persist: options.persist ?? storagePersistence,
    clock: options.clock,
    maxEntries: 64,
  });
}

