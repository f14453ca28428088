/**
 * Asset references and the shared symbol helpers: the normalizer every asset panel goes through,
 * the type inference used where only a symbol is known, and the validation of asset payloads that
 * arrive from outside the page's own code (drops, stored tabs).
 */
import { SYMBOL_NAME_MAP } from './symbolNames';

export const ASSET_TYPES = ['STOCK', 'CRYPTO', 'FOREX', 'COMMODITY'] as const;
export type AssetType = (typeof ASSET_TYPES)[number];

export interface AssetRef {
  symbol: string;
  type: AssetType;
  name: string;
  currency?: string;
  exchange?: string;
}

/** Symbols as carried by panels and drags: letters, digits and the punctuation tickers use. */
export const SYMBOL_PATTERN = /^[A-Z0-9.\-=/^]{1,24}$/;

export function isAssetType(value: unknown): value is AssetType {
  return typeof value === 'string' && (ASSET_TYPES as readonly string[]).includes(value);
}

/**
 * Upper-cases and trims; a known index, company or commodity name becomes its symbol as mapped
 * (SPX → ^GSPC); otherwise one trailing "=X" goes (EURUSD=X → EURUSD).
 */
export function normalizeSymbol(text: string): string {
  const upper = text.trim().toUpperCase();
  const mapped = SYMBOL_NAME_MAP.get(upper);
  if (mapped !== undefined) return mapped;
  return upper.endsWith('=X') ? upper.slice(0, -2) : upper;
}

/**
 * Classifies a bare symbol: crypto pairs, futures and the commodity names, six-letter forex pairs,
 * else a stock. The commodity names come before the forex rule, or SILVER (six letters) would read
 * as a currency pair.
 */
export function inferAssetType(symbol: string): AssetType {
  const s = symbol.trim().toUpperCase();
  if (s.endsWith('-USD') || s.endsWith('-USDT') || s === 'BTC' || s === 'ETH') return 'CRYPTO';
  if (s.endsWith('=F') || s === 'GOLD' || s === 'SILVER' || s === 'OIL') return 'COMMODITY';
  if (s.endsWith('=X') || /^[A-Z]{6}$/.test(s)) return 'FOREX';
  return 'STOCK';
}

/** The normalized reference: symbol through the normalizer, an empty name replaced by the symbol. */
export function normalizeAssetRef(asset: AssetRef): AssetRef {
  const symbol = normalizeSymbol(asset.symbol);
  const name = typeof asset.name === 'string' && asset.name.trim() !== '' ? asset.name : symbol;
  return { ...asset, symbol, name };
}

function optionalText(value: unknown): string | undefined {
  return typeof value === 'string' && value.trim() !== '' ? value : undefined;
}

/**
 * Reads an asset reference from untrusted data. The type must be one of the four kinds and the
 * normalized symbol must fit the symbol pattern; anything else is not an asset (null).
 */
export function readAssetRef(value: unknown): AssetRef | null {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return null;
  const record = value as Record<string, unknown>;
  if (!isAssetType(record.type) || typeof record.symbol !== 'string') return null;
  const symbol = normalizeSymbol(record.symbol);
  if (!SYMBOL_PATTERN.test(symbol)) return null;
  const asset: AssetRef = {
    symbol,
    type: record.type,
    name: typeof record.name === 'string' && record.name.trim() !== '' ? record.name : symbol,
  };
  const currency = optionalText(record.currency);
  const exchange = optionalText(record.exchange);
  if (currency) asset.currency = currency;
  if (exchange) asset.exchange = exchange;
  return asset;
}
