/**
 * Heatmap data per market, shared by every mounted heatmap and counted by reference: the first
 * subscriber creates the entry, loads at once and starts the timer; concurrent loads share one
 * request; the entry and its timer go when the last subscriber leaves. A failed load keeps the
 * previous data.
 */
import { createPoller, createSingleFlight, type DataClock, type Poller, type VisibilitySource } from '../../market';
import type { HeatmapPayload } from '../readers/heatmap';
import { toLoadError, type LoadError } from './loadError';

export interface HeatmapEntry {
  data: HeatmapPayload | null;
  error: LoadError | null;
  loading: boolean;
}

export interface HeatmapFeed<K extends string> {
  subscribe(key: K, listener: (entry: HeatmapEntry) => void): () => void;
  get(key: K): HeatmapEntry | undefined;
  reload(key: K): Promise<void>;
}

interface Live {
  entry: HeatmapEntry;
  listeners: Set<(entry: HeatmapEntry) => void>;
  poller: Poller;
  release: () => void;
}

export function createHeatmapFeed<K extends string>(options: {
  load: (key: K) => Promise<HeatmapPayload>;
  intervalMs: number;
  skipWhenHidden: boolean;
  clock?: DataClock;
  visibility?: VisibilitySource;
}): HeatmapFeed<K> {
  const live = new Map<K, Live>();
  const flights = createSingleFlight<K>();

  const update = (key: K, patch: Partial<HeatmapEntry>) => {
    const found = live.get(key);
    if (!found) return;
    found.entry = { ...found.entry, ...patch };
    for (const listener of found.listeners) listener(found.entry);
  };

  const reload = (key: K) =>
    flights.run(key, async () => {
      try {
        const data = await options.load(key);
        update(key, { data, error: null, loading: false });
      } catch (error) {
        update(key, { error: toLoadError(error, 'Failed to load'), loading: false });
      }
    });

  return {
    subscribe(key, listener) {
      let found = live.get(key);
      if (!found) {
        const poller = createPoller({ intervalMs: options.intervalMs, run: () => reload(key), skipWhenHidden: options.skipWhenHidden, clock: options.clock, visibility: options.visibility });
        found = { entry: { data: null, error: null, loading: true }, listeners: new Set(), poller, release: () => {} };
        live.set(key, found);
        found.listeners.add(listener);
        found.release = poller.acquire();
      } else {
        found.listeners.add(listener);
      }
      listener(found.entry);
      const owner = found;
      return () => {
        owner.listeners.delete(listener);
        if (owner.listeners.size === 0 && live.get(key) === owner) {
          owner.release();
          live.delete(key);
        }
      };
    },
    get: (key) => live.get(key)?.entry,
    reload,
  };
}
