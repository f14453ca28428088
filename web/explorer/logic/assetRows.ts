/** What an Explorer row shows: class tags, short exchange names and price precision. */
import type { AssetType } from '../../market';

export const CLASS_TAG: Record<AssetType, string> = { STOCK: 'STK', CRYPTO: 'CRY', FOREX: 'FX', COMMODITY: 'CMD' };

const EXCHANGE_SHORT: Record<string, string> = {
  US: 'NYSE',
  NYSE: 'NYSE',
  NASDAQ: 'NASDAQ',
  TO: 'TSX',
  V: 'TSXV',
  MC: 'MADRID',
  XETRA: 'XETRA',
  F: 'FRA',
  PA: 'PARIS',
  AS: 'AMS',
  LSE: 'LSE',
  L: 'LSE',
  SW: 'SIX',
  HK: 'HKEX',
  KO: 'KRX',
  MX: 'BMV',
  SA: 'B3',
  BA: 'BYMA',
};

export function exchangeShortName(code: string): string {
  return EXCHANGE_SHORT[code.toUpperCase()] ?? code;
}

/** Decimals by asset class and size: forex pairs 4 (yen pairs 2), cheap crypto more. */
export function priceDigits(type: AssetType, price: number | undefined, symbol = ''): number {
  if (price === undefined || !Number.isFinite(price)) return 2;
  if (type === 'FOREX') return symbol.toUpperCase().includes('JPY') ? 3 : 4;
  const size = Math.abs(price);
  if (size >= 1000) return 2;
  if (size >= 1) return type === 'CRYPTO' ? 3 : 2;
  if (size >= 0.01) return 4;
  return 6;
}
