/** Data toolkit for market views: shared polls, single-flight loads and a time-to-live cache. */
export { createPoller, type Poller, type PollerOptions } from './poller';
export { createSingleFlight, type SingleFlight } from './singleFlight';
export { createTtlCache, type CacheEntry, type TtlCache, type TtlCacheOptions } from './ttlCache';
export { documentVisibility, systemClock, type DataClock, type VisibilitySource } from './clock';
export { createCachedLoader, type CachePersistence, type CachedLoader, type CachedLoaderOptions, type PersistedEntry } from './cachedLoader';
