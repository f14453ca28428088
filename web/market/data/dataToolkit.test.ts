import { describe, expect, it, vi } from 'vitest';
import { createCachedLoader, type PersistedEntry } from './cachedLoader';
import type { DataClock, VisibilitySource } from './clock';
import { createPoller } from './poller';
import { createSingleFlight } from './singleFlight';
import { createTtlCache } from './ttlCache';

/** A hand-driven clock: `advance` fires the intervals that fall due. */
function manualClock(start = 0) {
  let now = start;
  let nextId = 1;
  const timers = new Map<number, { run: () => void; every: number; due: number }>();
  const clock: DataClock & { advance(ms: number): void; timerCount(): number } = {
    now: () => now,
    setInterval(run, ms) {
      const id = nextId++;
      timers.set(id, { run, every: ms, due: now + ms });
      return id;
    },
    clearInterval(handle) {
      timers.delete(handle as number);
    },
    advance(ms) {
      const end = now + ms;
      for (;;) {
        let soonest: [number, { run: () => void; every: number; due: number }] | null = null;
        for (const entry of timers) if (entry[1].due <= end && (!soonest || entry[1].due < soonest[1].due)) soonest = entry;
        if (!soonest) break;
        now = soonest[1].due;
        soonest[1].due += soonest[1].every;
        soonest[1].run();
      }
      now = end;
    },
    timerCount: () => timers.size,
  };
  return clock;
}

function fakeVisibility() {
  let hidden = false;
  const listeners = new Set<() => void>();
  const source: VisibilitySource & { setHidden(value: boolean): void; listenerCount(): number } = {
    isHidden: () => hidden,
    onVisible(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    setHidden(value) {
      hidden = value;
      if (!value) for (const listener of [...listeners]) listener();
    },
    listenerCount: () => listeners.size,
  };
  return source;
}

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

describe('createPoller', () => {
  it('starts with the first user, runs once per interval and stops with the last', () => {
    const clock = manualClock();
    const run = vi.fn();
    const poller = createPoller({ intervalMs: 15_000, run, clock, visibility: fakeVisibility() });
    const releaseA = poller.acquire();
    const releaseB = poller.acquire();
    expect(run).toHaveBeenCalledTimes(1);
    clock.advance(45_000);
    expect(run).toHaveBeenCalledTimes(4);
    releaseA();
    releaseA();
    expect(poller.running).toBe(true);
    releaseB();
    expect(poller.running).toBe(false);
    expect(clock.timerCount()).toBe(0);
    clock.advance(60_000);
    expect(run).toHaveBeenCalledTimes(4);
  });

  it('skips hidden ticks and refreshes stale data on return to sight', () => {
    const clock = manualClock();
    const visibility = fakeVisibility();
    const run = vi.fn();
    const poller = createPoller({ intervalMs: 60_000, run, clock, visibility, staleAfterMs: 60_000, runOnStart: false });
    const release = poller.acquire();
    visibility.setHidden(true);
    clock.advance(180_000);
    expect(run).not.toHaveBeenCalled();
    visibility.setHidden(false);
    expect(run).toHaveBeenCalledTimes(1);
    clock.advance(10_000);
    visibility.setHidden(true);
    visibility.setHidden(false);
    expect(run).toHaveBeenCalledTimes(1);
    release();
    expect(visibility.listenerCount()).toBe(0);
  });

  it('keeps polling after a run that throws or rejects', () => {
    const clock = manualClock();
    let calls = 0;
    const poller = createPoller({
      intervalMs: 1_000,
      clock,
      visibility: fakeVisibility(),
      run: () => {
        calls += 1;
        if (calls === 1) throw new Error('boom');
        return Promise.reject(new Error('down'));
      },
    });
    const release = poller.acquire();
    clock.advance(2_000);
    expect(calls).toBe(3);
    release();
  });
});

describe('createSingleFlight', () => {
  it('shares one pending promise per key and frees the key when it settles', async () => {
    const flights = createSingleFlight<string>();
    const gate = deferred<number>();
    const start = vi.fn(() => gate.promise);
    const a = flights.run('sp500', start);
    const b = flights.run('sp500', start);
    const other = flights.run('ibex35', () => Promise.resolve(7));
    expect(start).toHaveBeenCalledTimes(1);
    gate.resolve(42);
    await expect(Promise.all([a, b, other])).resolves.toEqual([42, 42, 7]);
    expect(flights.isRunning('sp500')).toBe(false);

    const failing = flights.run('sp500', () => Promise.reject(new Error('down')));
    await expect(failing).rejects.toThrow('down');
    await expect(flights.run('sp500', () => Promise.resolve(1))).resolves.toBe(1);
  });

  it('turns a starter that throws into a rejection without keeping the key', async () => {
    const flights = createSingleFlight();
    await expect(
      flights.run('k', () => {
        throw new Error('sync');
      }),
    ).rejects.toThrow('sync');
    expect(flights.isRunning('k')).toBe(false);
  });
});

describe('createTtlCache', () => {
  it('expires by default ttl or explicit instant, evicts the oldest, and serves bounded-age reads', () => {
    const clock = manualClock(1_000);
    const cache = createTtlCache<string, string>({ ttlMs: 60_000, clock, maxEntries: 2 });
    cache.set('a', 'A');
    cache.set('b', 'B', 1_000 + 5_000);
    clock.advance(5_000);
    expect(cache.get('a')).toBe('A');
    expect(cache.get('b')).toBeUndefined();
    expect(cache.getWithin('b', 10_000)).toBe('B');
    expect(cache.getWithin('b', 5_000)).toBeUndefined();
    cache.set('c', 'C');
    expect(cache.entry('a')).toBeUndefined();
    clock.advance(60_000);
    expect(cache.get('c')).toBeUndefined();
  });
});

describe('createCachedLoader', () => {
  const FIFTEEN_MIN = 15 * 60_000;

  function memoryPersistence<V>() {
    const store = new Map<string, PersistedEntry<V>>();
    return { store, read: (key: string) => store.get(key) ?? null, write: (key: string, entry: PersistedEntry<V>) => void store.set(key, entry) };
  }

  it.each([
    { label: 'answer 5 minutes old stands in for a failed request', ageMs: 5 * 60_000, expected: 'old' },
    { label: 'answer 16 minutes old is refused', ageMs: 16 * 60_000, expected: null },
  ])('$label', async ({ ageMs, expected }) => {
    const clock = manualClock(10_000_000);
    const persist = memoryPersistence<string>();
    persist.store.set('/movers/premarket', { value: 'old', storedAt: clock.now() - ageMs });
    const loader = createCachedLoader<string>({
      load: () => Promise.reject(new Error('server down')),
      freshForMs: 60_000,
      fallbackMaxAgeMs: FIFTEEN_MIN,
      persist,
      clock,
    });
    const result = loader.get('/movers/premarket');
    if (expected === null) await expect(result).rejects.toThrow('server down');
    else await expect(result).resolves.toBe(expected);
  });

  it('uses a fresh answer without asking, asks again once it is stale, and shares a running request', async () => {
    const clock = manualClock();
    let served = 0;
    const load = vi.fn(async () => `answer-${++served}`);
    const loader = createCachedLoader<string>({ load, freshForMs: 60_000, clock });
    const [a, b] = await Promise.all([loader.get('k'), loader.get('k')]);
    expect([a, b]).toEqual(['answer-1', 'answer-1']);
    clock.advance(59_000);
    await expect(loader.get('k')).resolves.toBe('answer-1');
    clock.advance(2_000);
    await expect(loader.get('k')).resolves.toBe('answer-2');
    expect(load).toHaveBeenCalledTimes(2);
  });

  it('honours a per-answer expiry and survives storage that throws', async () => {
    const clock = manualClock(0);
    let served = 0;
    const loader = createCachedLoader<number>({
      load: async () => ++served,
      freshForMs: 24 * 3_600_000,
      expiresAt: (_value, storedAt) => storedAt + 1_000,
      persist: {
        read: () => {
          throw new Error('storage blocked');
        },
        write: () => {
          throw new Error('quota');
        },
      },
      clock,
    });
    await expect(loader.get('regions')).resolves.toBe(1);
    clock.advance(999);
    await expect(loader.get('regions')).resolves.toBe(1);
    clock.advance(1);
    await expect(loader.get('regions')).resolves.toBe(2);
  });
});
