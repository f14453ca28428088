/** The shared market module: asset references, the symbol normalizer and the symbol-name table. */
export {
  ASSET_TYPES,
  SYMBOL_PATTERN,
  inferAssetType,
  isAssetType,
  normalizeAssetRef,
  normalizeSymbol,
  readAssetRef,
  type AssetRef,
  type AssetType,
} from './assetRef';
export { SYMBOL_NAME_MAP } from './symbolNames';
export {
  createCachedLoader,
  createPoller,
  createSingleFlight,
  createTtlCache,
  documentVisibility,
  systemClock,
  type CacheEntry,
  type CachePersistence,
  type CachedLoader,
  type CachedLoaderOptions,
  type DataClock,
  type Poller,
  type PersistedEntry,
  type PollerOptions,
  type SingleFlight,
  type TtlCache,
  type TtlCacheOptions,
  type VisibilitySource,
} from './data';
