/**
 * Loading modules on demand, with one automatic reload when the page still holds an outdated asset
 * list (the server has moved on to a new build and the old chunk is gone).
 *
 * The reload is remembered per asset version in session storage. A fresh boot of the same assets
 * does not re-arm it, so a chunk that is missing for good reloads the page once and then shows
 * the error box instead of reloading forever; a boot of newer assets gets its own one reload.
 */
import { lazy, useState, type ComponentType, type LazyExoticComponent } from 'react';
import { BOOT_KEYS } from '../storage/keys';
import { readString, removeKey, writeString } from '../storage/storage';

const STALE_CHUNK_MESSAGES = ['Failed to fetch dynamically imported module', 'Importing a module script failed'];

export function isStaleChunkError(error: unknown): boolean {
  if (!(error instanceof Error) || error.name !== 'TypeError') return false;
  return STALE_CHUNK_MESSAGES.some((text) => error.message.includes(text));
}

/** Identifies the running build: the URL path of this module, which carries the bundle's hash. */
export function currentAssetVersion(): string {
  try {
    return new URL(import.meta.url).pathname;
  } catch {
    return 'unknown';
  }
}

export interface ReloadDeps {
  assetVersion: string;
  reload: () => void;
}

const defaultDeps = (): ReloadDeps => ({
  assetVersion: currentAssetVersion(),
  reload: () => window.location.reload(),
});

/**
 * Handles a failed load: the first stale-chunk failure of this asset version reloads the page and
 * never settles; anything else (or a repeat) is rethrown for the nearest error boundary.
 */
export function recoverFromLoadFailure(error: unknown, deps: ReloadDeps = defaultDeps()): Promise<never> {
  if (!isStaleChunkError(error)) return Promise.reject(error);
  if (readString(BOOT_KEYS.lazyReloadOnce, 'session') === deps.assetVersion) return Promise.reject(error);
  // Without session storage the reload could not be remembered and might repeat: do not risk it.
  if (!writeString(BOOT_KEYS.lazyReloadOnce, deps.assetVersion, 'session')) return Promise.reject(error);
  deps.reload();
  return new Promise<never>(() => {});
}

export function loadWithReload<T>(loader: () => Promise<T>, deps?: ReloadDeps): Promise<T> {
  return loader().catch((error: unknown) => recoverFromLoadFailure(error, deps));
}

/** Start-up: forget a reload made for an older build, so newer assets get their own one. */
export function rearmLazyReloadForNewAssets(assetVersion: string = currentAssetVersion()): void {
  const marked = readString(BOOT_KEYS.lazyReloadOnce, 'session');
  if (marked !== null && marked !== assetVersion) removeKey(BOOT_KEYS.lazyReloadOnce, 'session');
}

export type LazyModuleComponent<P extends object> = ComponentType<P> & {
  /**
   * Starts loading ahead of the first render; settles once the load has (failures are left for
   * that render to show).
   */
  preload: () => Promise<void>;
  /** Its code has arrived: an instance rendered now shows it at once. */
  isLoaded: () => boolean;
};

// Modules whose load failed, re-armed only when an error box's Retry asks for it. Re-arming at the
// failure itself would let React's own render retry start a new load, over and over.
const failedModules = new Set<() => void>();

/** Lets every failed module load again on its next render (the error boundary's Retry). */
export function rearmFailedLazyModules(): void {
  const rearms = [...failedModules];
  failedModules.clear();
  for (const rearm of rearms) rearm();
}

/**
 * A lazily loaded component; after a failure it loads again once Retry re-arms it.
 *
 * Once its code has arrived (a preload, or an earlier render) a new instance renders it directly:
 * React's own lazy component suspends on every first render, even of code that is already there,
 * and a suspension on the first screen costs a fallback frame and React's reveal throttle.
 */
export function lazyWithReload<P extends object>(loader: () => Promise<{ default: ComponentType<P> }>): LazyModuleComponent<P> {
  let pending: Promise<{ default: ComponentType<P> }> | null = null;
  let loaded: ComponentType<P> | null = null;
  let current: LazyExoticComponent<ComponentType<P>>;
  const rearm = () => {
    pending = null;
    current = lazy(load);
  };
  function load() {
    pending ??= loadWithReload(loader).then(
      (module) => {
        loaded = module.default;
        return module;
      },
      (error: unknown) => {
        failedModules.add(rearm);
        throw error;
      },
    );
    return pending;
  }
  current = lazy(load);
  function LazyModule(props: P) {
    // Chosen once per instance: switching between the two later would remount the subtree.
    const [Component] = useState<ComponentType<P>>(() => loaded ?? (current as unknown as ComponentType<P>));
    return <Component {...props} />;
  }
  LazyModule.preload = () =>
    load().then(
      () => undefined,
      () => undefined,
    );
  LazyModule.isLoaded = () => loaded !== null;
  return LazyModule;
}
