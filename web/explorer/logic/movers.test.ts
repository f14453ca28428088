import { describe, expect, it } from 'vitest';
import { readMovers, readStoredMovers, shouldLoad, type MoversStatus } from './movers';
import { exchangeShortName, priceDigits } from './assetRows';
import { readDroppedAsset, readDroppedFolder, clampHeight } from './drops';

describe('movers', () => {
  it('reads gainers then losers and skips rows without numbers', () => {
    const rows = readMovers(
      {
        gainers: [{ symbol: 'nvda', price: 10, change: 1, percent_change: 11, currency: 'USD' }, { symbol: 'BAD', price: 'x', percent_change: 1 }],
        losers: [{ symbol: 'TSLA', price: 5, change: -1, percent_change: -16.6 }, { symbol: 'NVDA', price: 10, percent_change: 11 }],
      },
      'STOCK',
    );
    expect(rows?.map((r) => `${r.symbol}:${r.percent}:${r.name}`)).toEqual(['NVDA:11:nvda', 'TSLA:-16.6:TSLA']);
    expect(readMovers([], 'STOCK')).toBeNull();
  });

  it.each<[MoversStatus, 'unfold' | 'interval' | 'focus', boolean]>([
    ['idle', 'unfold', true],
    ['failed', 'unfold', true],
    ['empty', 'unfold', true],
    ['ready', 'unfold', false],
    ['loading', 'unfold', false],
    ['ready', 'interval', true],
    ['failed', 'interval', true],
    ['empty', 'interval', false],
    ['empty', 'focus', true],
    ['loading', 'focus', false],
  ])('%s list, %s: load %s', (status, reason, expected) => {
    expect(shouldLoad(status, reason)).toBe(expected);
  });

  it('keeps stored lists that parse and drops the rest', () => {
    expect(Object.keys(readStoredMovers({ US: { items: [{ symbol: 'A', price: 1 }], ts: 5 }, MC: { items: 'x', ts: 1 }, LSE: null }))).toEqual(['US']);
  });
});

describe('rows', () => {
  it.each([
    ['US', 'NYSE'],
    ['TO', 'TSX'],
    ['L', 'LSE'],
    ['SW', 'SIX'],
    ['ZZZ', 'ZZZ'],
  ])('exchange %s shows as %s', (code, short) => {
    expect(exchangeShortName(code)).toBe(short);
  });

  it.each([
    ['FOREX', 1.0834, 'EURUSD', 4],
    ['FOREX', 151.2, 'USDJPY', 3],
    ['CRYPTO', 0.0000123, 'SHIB-USD', 6],
    ['CRYPTO', 2.5, 'XRP-USD', 3],
    ['STOCK', 206.9, 'AAPL', 2],
  ] as const)('%s %s of %s: %s decimals', (type, price, symbol, digits) => {
    expect(priceDigits(type, price, symbol)).toBe(digits);
  });
});

describe('drops', () => {
  it('accept only asset payloads that validate', () => {
    expect(readDroppedAsset(JSON.stringify({ symbol: 'aapl', type: 'STOCK', name: '' }))).toEqual({ symbol: 'AAPL', type: 'STOCK', name: 'AAPL' });
    expect(readDroppedAsset(JSON.stringify({ symbol: 'AAPL', type: 'BOND' }))).toBeNull();
    expect(readDroppedAsset('{not json')).toBeNull();
    expect(readDroppedFolder(JSON.stringify({ id: 'f1', assets: ['AAPL', 3] }))).toEqual({ id: 'f1', assets: ['AAPL'] });
    expect(readDroppedFolder(JSON.stringify({ assets: [] }))).toBeNull();
  });

  it('keep the section between 80 px and 60 % of the window', () => {
    expect([clampHeight(10, 1000), clampHeight(300, 1000), clampHeight(900, 1000)]).toEqual([80, 300, 600]);
  });
});
