import { describe, expect, it } from 'vitest';
import { priceDecimals } from './decimals';

describe('price decimals', () => {
  it.each([
    ['FOREX', 1.0842, 'USD', 4],
    ['FOREX', 151.2, 'JPY', 3],
    ['CRYPTO', 0.005, undefined, 6],
    ['CRYPTO', 0.5, undefined, 4],
    ['CRYPTO', 64000, undefined, 2],
    ['STOCK', 3800, 'JPY', 0],
    ['STOCK', 0.05, 'USD', 4],
    ['STOCK', 0.5, 'USD', 3],
    ['STOCK', 190.12, 'USD', 2],
    ['COMMODITY', 2400, undefined, 2],
  ] as const)('%s %s %s → %i', (type, price, currency, digits) => expect(priceDecimals(type, price, currency)).toBe(digits));
});
