/**
 * Where opened assets are reported for the recently viewed list. The watchlist store owns that
 * list and registers itself here; until it does, opening an asset records nothing.
 */
import type { AssetRef } from '../market';

let recorder: ((asset: AssetRef) => void) | null = null;

export function setRecentlyViewedRecorder(record: ((asset: AssetRef) => void) | null): void {
  recorder = record;
}

export function recordRecentlyViewed(asset: AssetRef): void {
  try {
    recorder?.(asset);
  } catch {
    /* the list is a convenience; opening the panel goes on */
  }
}
