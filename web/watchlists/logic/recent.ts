/** Recently viewed assets: most recent first, one entry per symbol, at most ten. */
import { normalizeAssetRef, readAssetRef, type AssetRef } from '../../market';

export const MAX_RECENT = 10;

export function addRecent(list: readonly AssetRef[], asset: AssetRef): AssetRef[] {
  const entry = normalizeAssetRef(asset);
  return [entry, ...list.filter((a) => a.symbol !== entry.symbol)].slice(0, MAX_RECENT);
}

export function readRecent(value: unknown): AssetRef[] {
  if (!Array.isArray(value)) return [];
  const out: AssetRef[] = [];
  for (const raw of value) {
    const asset = readAssetRef(raw);
    if (asset && !out.some((a) => a.symbol === asset.symbol)) out.push(asset);
  }
  return out.slice(0, MAX_RECENT);
}
