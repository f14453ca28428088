/**
 * Asset panel ids and parameters: `<TYPE>-<SYMBOL>` (the first "-" after a known asset type) and
 * the `asset` parameter, which must name the same type and symbol as the id.
 */
import type { PanelDescriptor, PanelParams } from '../../foundation/panels/panelProps';
import { ASSET_TYPES, readAssetRef, type AssetRef, type AssetType } from '../../market';

export const ASSET_COMPONENT = 'asset';
export const ASSET_TAB_COMPONENT = 'assetTab';

/** Splits an asset panel id: the first "-" after a known asset type. */
export function parseAssetPanelId(id: string): { type: AssetType; symbol: string } | null {
  const dash = id.indexOf('-');
  if (dash <= 0) return null;
  const type = id.slice(0, dash);
  if (!(ASSET_TYPES as readonly string[]).includes(type)) return null;
  return { type: type as AssetType, symbol: id.slice(dash + 1) };
}

export function assetPanelId(asset: Pick<AssetRef, 'type' | 'symbol'>): string {
  return `${asset.type}-${asset.symbol}`;
}

/** The descriptor of an asset panel; the asset is expected to be normalized already. */
export function assetDescriptor(asset: AssetRef): PanelDescriptor {
  return {
    id: assetPanelId(asset),
    component: ASSET_COMPONENT,
    tabComponent: ASSET_TAB_COMPONENT,
    title: asset.symbol,
    params: { asset },
  };
}

/**
 * The asset parameter of an asset panel, checked against its id. A missing asset is derived from
 * the id; one that names another type or symbol than the id, or is not an asset, is refused.
 */
export function checkAssetParams(id: string, params: PanelParams): PanelParams | null {
  const fromId = parseAssetPanelId(id);
  if (!fromId) return null;
  if (params.asset === undefined) {
    const derived = readAssetRef({ symbol: fromId.symbol, type: fromId.type });
    if (!derived || derived.symbol !== fromId.symbol) return null;
    return { ...params, asset: derived };
  }
  const asset = readAssetRef(params.asset);
  if (!asset || asset.type !== fromId.type || asset.symbol !== fromId.symbol) return null;
  return params;
}
