/** An asset as the chat carries it in a tab's context. */

export type AssetType = 'STOCK' | 'CRYPTO' | 'FOREX' | 'COMMODITY';

export const ASSET_TYPES: readonly AssetType[] = ['STOCK', 'CRYPTO', 'FOREX', 'COMMODITY'];

export interface AssetRef {
  symbol: string;
  type: AssetType;
  name?: string;
  currency?: string;
  exchange?: string;
}

export function isAssetRef(value: unknown): value is AssetRef {
  if (value === null || typeof value !== 'object') return false;
  const v = value as Record<string, unknown>;
  return (
    typeof v.symbol === 'string' &&
    v.symbol.trim() !== '' &&
    typeof v.type === 'string' &&
    (ASSET_TYPES as readonly string[]).includes(v.type) &&
    (v.name === undefined || typeof v.name === 'string')
  );
}
