/** Subscribes a component to one heatmap feed entry for as long as it is mounted. */
import { useEffect, useState } from 'react';
import type { HeatmapEntry, HeatmapFeed } from '../store/heatmapFeed';

export function useHeatmapEntry<K extends string>(feed: HeatmapFeed<K>, key: K): HeatmapEntry {
  const [entry, setEntry] = useState<HeatmapEntry>(() => feed.get(key) ?? { data: null, error: null, loading: true });
  useEffect(() => feed.subscribe(key, setEntry), [feed, key]);
  return entry;
}
