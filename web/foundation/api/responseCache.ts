/**
 * The stale cache (last good body per request, served for 45 s when the server answers 429) and
 * the in-flight map (one pending promise per identical request). Both belong to one session:
 * they are emptied whenever the session changes, so one account never sees another's answer.
 */

export const STALE_TTL_MS = 45_000;

export function requestKey(method: string, path: string, serialisedBody: string): string {
  return `${method}:${path}:${serialisedBody}`;
}

interface StaleEntry {
  body: unknown;
  storedAt: number;
}

export class StaleCache {
  private readonly entries = new Map<string, StaleEntry>();

  set(key: string, body: unknown, now: number): void {
    this.entries.set(key, { body, storedAt: now });
  }

  /** The body stored less than 45 s ago, or undefined. */
  fresh(key: string, now: number): { body: unknown } | undefined {
    const entry = this.entries.get(key);
    if (!entry) return undefined;
    if (now - entry.storedAt >= STALE_TTL_MS) return undefined;
    return { body: entry.body };
  }

  clear(): void {
    this.entries.clear();
  }
}

export class InFlightMap {
  private readonly pending = new Map<string, Promise<unknown>>();

  get<T>(key: string): Promise<T> | undefined {
    return this.pending.get(key) as Promise<T> | undefined;
  }

  /** Registers the promise until it settles. */
  track<T>(key: string, promise: Promise<T>): Promise<T> {
    this.pending.set(key, promise);
    const forget = () => {
      if (this.pending.get(key) === promise) this.pending.delete(key);
    };
    promise.then(forget, forget);
    return promise;
  }

  clear(): void {
    this.pending.clear();
  }

  get size(): number {
    return this.pending.size;
  }
}
