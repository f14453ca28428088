/**
 * A small in-memory cache whose entries carry their time of storing and an expiry instant.
 * Entries past their expiry read as absent; `getWithin` lets a caller accept older entries
 * (a fallback after a failed request) as long as they are younger than a bound of its own.
 */
import type { DataClock } from './clock';
import { systemClock } from './clock';

export interface CacheEntry<V> {
  value: V;
  storedAt: number;
  expiresAt: number;
}

export interface TtlCache<K, V> {
  /** The value while it has not expired, else undefined. */
  get(key: K): V | undefined;
  /** The value when it was stored less than `maxAgeMs` ago (expiry ignored), else undefined. */
  getWithin(key: K, maxAgeMs: number): V | undefined;
  entry(key: K): CacheEntry<V> | undefined;
  /**
   * Stores with the default time to live, or until `expiresAt` when given; `storedAt` (default
   * now) dates an answer that was obtained earlier, e.g. read back from storage.
   */
  set(key: K, value: V, expiresAt?: number, storedAt?: number): void;
  delete(key: K): void;
  clear(): void;
}

export interface TtlCacheOptions {
  ttlMs: number;
  clock?: Pick<DataClock, 'now'>;
  /** Entries kept at most; the oldest stored goes first. Unbounded when absent. */
  maxEntries?: number;
}

export function createTtlCache<K, V>({ ttlMs, clock = systemClock, maxEntries }: TtlCacheOptions): TtlCache<K, V> {
  const entries = new Map<K, CacheEntry<V>>();
  return {
    get(key) {
      const found = entries.get(key);
      if (!found) return undefined;
      if (clock.now() >= found.expiresAt) return undefined;
      return found.value;
    },
    getWithin(key, maxAgeMs) {
      const found = entries.get(key);
      if (!found) return undefined;
      return clock.now() - found.storedAt < maxAgeMs ? found.value : undefined;
    },
    entry: (key) => entries.get(key),
    set(key, value, expiresAt, storedAt) {
      const at = storedAt ?? clock.now();
      entries.delete(key);
      entries.set(key, { value, storedAt: at, expiresAt: expiresAt ?? at + ttlMs });
      if (maxEntries !== undefined) {
        while (entries.size > maxEntries) {
          const oldest = entries.keys().next();
          if (oldest.done) break;
          entries.delete(oldest.value);
        }
      }
    },
    delete: (key) => {
      entries.delete(key);
    },
    clear: () => entries.clear(),
  };
}
