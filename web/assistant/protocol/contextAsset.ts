/** An asset as the chat carries it in a tab's context, read back from stored tabs. */
import { ASSET_TYPES, type AssetRef } from '../../market';

/**
 * Reads one stored context entry: a non-blank symbol, a known type and, when present, a text name.
 * An entry stored without a name gets the symbol as its name.
 */
export function readContextAsset(value: unknown): AssetRef | null {
  if (value === null || typeof value !== 'object') return null;
  const v = value as Record<string, unknown>;
  if (
    typeof v.symbol !== 'string' ||
    v.symbol.trim() === '' ||
    typeof v.type !== 'string' ||
    !(ASSET_TYPES as readonly string[]).includes(v.type) ||
    (v.name !== undefined && typeof v.name !== 'string')
  ) {
    return null;
  }
  const asset = value as AssetRef;
  return typeof asset.name === 'string' ? asset : { ...asset, name: asset.symbol };
}

/** The readable entries of a stored context list, in order. */
export function readContextAssets(values: readonly unknown[]): AssetRef[] {
  return values.map(readContextAsset).filter((asset): asset is AssetRef => asset !== null);
}
