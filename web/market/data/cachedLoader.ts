/**
 * A keyed loader over the cache and single-flight: a fresh cached answer is used without a
 * request; otherwise one shared request runs and its answer is stored; when that request fails,
 * an answer younger than `fallbackMaxAgeMs` is used instead, else the failure is raised.
 * An optional second level (`persist`) keeps answers across page loads; its failures are ignored.
 */
import { systemClock, type DataClock } from './clock';
import { createSingleFlight } from './singleFlight';
import { createTtlCache } from './ttlCache';

export interface PersistedEntry<V> {
  value: V;
  storedAt: number;
}

export interface CachePersistence<V> {
  /** A stored entry, or null when absent or unreadable. */
  read(key: string): PersistedEntry<V> | null;
  write(key: string, entry: PersistedEntry<V>): void;
}

export interface CachedLoaderOptions<V> {
  load: (key: string) => Promise<V>;
  /** Answers younger than this are used without asking. */
  freshForMs: number;
  /** After a failed request, answers younger than this stand in (0 = none). */
  fallbackMaxAgeMs?: number;
  /** Overrides the fresh window per answer (e.g. until the next UTC midnight). */
  expiresAt?: (value: V, storedAt: number) => number;
  persist?: CachePersistence<V>;
  clock?: Pick<DataClock, 'now'>;
  maxEntries?: number;
}

export interface CachedLoader<V> {
  get(key: string): Promise<V>;
  /** Drops the in-memory entry so the next get asks the server. */
  invalidate(key?: string): void;
}

export function createCachedLoader<V>(options: CachedLoaderOptions<V>): CachedLoader<V> {
  const clock = options.clock ?? systemClock;
  const fallbackMaxAgeMs = options.fallbackMaxAgeMs ?? 0;
  const memory = createTtlCache<string, V>({ ttlMs: options.freshForMs, clock, maxEntries: options.maxEntries });
  const flights = createSingleFlight<string>();

  const remember = (key: string, value: V, storedAt: number) => {
    const expiresAt = options.expiresAt?.(value, storedAt) ?? storedAt + options.freshForMs;
    memory.set(key, value, expiresAt, storedAt);
  };

  const readPersisted = (key: string): PersistedEntry<V> | null => {
    if (!options.persist) return null;
    try {
      const found = options.persist.read(key);
      if (!found || !Number.isFinite(found.storedAt)) return null;
      return found;
    } catch {
      return null;
    }
  };

  const freshest = (key: string): PersistedEntry<V> | null => {
    const inMemory = memory.entry(key);
    const persisted = readPersisted(key);
    if (inMemory && (!persisted || inMemory.storedAt >= persisted.storedAt)) return { value: inMemory.value, storedAt: inMemory.storedAt };
    return persisted;
  };

  return {
    async get(key) {
      const cached = memory.get(key);
      if (cached !== undefined) return cached;
      const persisted = readPersisted(key);
      if (persisted && !memory.entry(key)) {
        remember(key, persisted.value, persisted.storedAt);
        const again = memory.get(key);
        if (again !== undefined) return again;
      }
      return flights.run(key, async () => {
        try {
          const value = await options.load(key);
          const storedAt = clock.now();
          remember(key, value, storedAt);
          try {
            options.persist?.write(key, { value, storedAt });
          } catch {
            // A full or refused storage keeps the answer in memory only.
          }
          return value;
        } catch (error) {
          const fallback = freshest(key);
          if (fallback && clock.now() - fallback.storedAt < fallbackMaxAgeMs) return fallback.value;
          throw error;
        }
      });
    },
    invalidate(key) {
      if (key === undefined) memory.clear();
      else memory.delete(key);
    },
  };
}
