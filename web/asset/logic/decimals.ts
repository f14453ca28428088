/** How many decimals a price shows, by asset type, currency and size. */
import type { AssetType } from '../../market';

const ZERO_DECIMAL_CURRENCIES = new Set([
  'JPY', 'KRW', 'CLP', 'VND', 'ISK', 'HUF', 'PYG', 'RWF', 'UGX', 'VUV', 'XAF', 'XOF', 'XPF', 'BIF', 'DJF', 'GNF', 'KMF', 'MGA',
]);

export function isZeroDecimalCurrency(code: string | undefined): boolean {
  return code !== undefined && ZERO_DECIMAL_CURRENCIES.has(code.toUpperCase());
}

export function priceDecimals(type: AssetType, price: number, currency?: string): number {
  const size = Math.abs(price);
  if (type === 'FOREX') return isZeroDecimalCurrency(currency) ? 3 : 4;
  if (type === 'CRYPTO') return size < 0.01 ? 6 : size < 1 ? 4 : 2;
  if (isZeroDecimalCurrency(currency)) return 0;
  return size < 0.1 ? 4 : size < 1 ? 3 : 2;
}
