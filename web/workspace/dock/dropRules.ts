/** Which drops the dock accepts: at most four groups, and asset payloads from anywhere. */
import { readAssetRef, type AssetRef } from '../../market';

export const MAX_DOCK_GROUPS = 4;
export const ASSET_MIME = 'application/vask-asset';

export type DropLocation = 'tab' | 'header_space' | 'content' | 'edge';
export type DropPosition = 'top' | 'bottom' | 'left' | 'right' | 'center';

/** An edge drop, or a drop on a panel's content off its centre, splits off a new group. */
export function dropCreatesGroup(location: DropLocation, position: DropPosition): boolean {
  return location === 'edge' || (location === 'content' && position !== 'center');
}

export function dropAllowed(location: DropLocation, position: DropPosition, groupCount: number): boolean {
  return !dropCreatesGroup(location, position) || groupCount < MAX_DOCK_GROUPS;
}

/** Parses the text of an asset drag; a payload of the wrong shape is ignored (null). */
export function parseAssetPayload(text: string | null | undefined): AssetRef | null {
  if (!text) return null;
  try {
    return readAssetRef(JSON.parse(text));
  } catch {
    return null;
  }
}

/** The text an asset drag carries: its symbol, type and name. */
export function assetPayloadText(asset: AssetRef): string {
  return JSON.stringify({ symbol: asset.symbol, type: asset.type, name: asset.name });
}
