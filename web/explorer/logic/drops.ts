/** Reading what is dropped on the watchlist section: an asset (from anywhere) or one of its folders. */
import { readAssetRef, type AssetRef } from '../../market';

export function readDroppedAsset(text: string): AssetRef | null {
  if (text === '' || text.length > 4096) return null;
  try {
    return readAssetRef(JSON.parse(text));
  } catch {
    return null;
  }
}

/** The folder drag carries its id and its symbols (as `assets`). */
export function readDroppedFolder(text: string): { id: string; assets: string[] } | null {
  if (text === '' || text.length > 65536) return null;
  try {
    const value = JSON.parse(text) as { id?: unknown; assets?: unknown };
    if (typeof value.id !== 'string' || !Array.isArray(value.assets)) return null;
    return { id: value.id, assets: value.assets.filter((s): s is string => typeof s === 'string') };
  } catch {
    return null;
  }
}

export function clampHeight(height: number, windowHeight: number): number {
  return Math.round(Math.max(80, Math.min(height, windowHeight * 0.6)));
}
