import { describe, expect, it } from 'vitest';
import { inferAssetType, normalizeSymbol, readAssetRef } from './assetRef';

describe('normalizeSymbol', () => {
  it.each([
    ['aapl', 'AAPL'],
    ['  msft ', 'MSFT'],
    ['SPX', '^GSPC'],
    ['s&p', '^GSPC'],
    ['apple', 'AAPL'],
    ['bitcoin', 'BTC-USD'],
    ['gold', 'GC=F'],
    ['petróleo', 'CL=F'],
    ['gas natural', 'NG=F'],
    ['coca-cola', 'KO'],
    ['EURUSD=X', 'EURUSD'],
    ['eurusd=x=x', 'EURUSD=X'],
    ['GC=F', 'GC=F'],
    ['', ''],
  ])('%j → %j', (input, expected) => {
    expect(normalizeSymbol(input)).toBe(expected);
  });
});

describe('inferAssetType', () => {
  it.each([
    ['BTC-USD', 'CRYPTO'],
    ['SOL-USDT', 'CRYPTO'],
    ['eth', 'CRYPTO'],
    ['EURUSD=X', 'FOREX'],
    ['GBPJPY', 'FOREX'],
    ['GC=F', 'COMMODITY'],
    ['SILVER', 'COMMODITY'],
    ['AAPL', 'STOCK'],
    ['^GSPC', 'STOCK'],
    ['SAP.XETRA', 'STOCK'],
  ])('%s is %s', (symbol, type) => {
    expect(inferAssetType(symbol)).toBe(type);
  });
});

describe('readAssetRef', () => {
  it.each([
    ['a stock', { symbol: 'aapl', type: 'STOCK', name: 'Apple' }, { symbol: 'AAPL', type: 'STOCK', name: 'Apple' }],
    ['a blank name', { symbol: 'BTC-USD', type: 'CRYPTO', name: ' ' }, { symbol: 'BTC-USD', type: 'CRYPTO', name: 'BTC-USD' }],
    ['optional fields', { symbol: 'SAP', type: 'STOCK', name: 'SAP', exchange: 'XETRA', currency: 'EUR', extra: 1 }, { symbol: 'SAP', type: 'STOCK', name: 'SAP', exchange: 'XETRA', currency: 'EUR' }],
  ])('accepts %s', (_, input, expected) => {
    expect(readAssetRef(input)).toEqual(expected);
  });

  it.each([
    ['an unknown type', { symbol: 'AAPL', type: 'BOND', name: 'x' }],
    ['a lower-case type', { symbol: 'AAPL', type: 'stock' }],
    ['an empty symbol', { symbol: '  ', type: 'STOCK' }],
    ['a symbol with markup', { symbol: '<img>', type: 'STOCK' }],
    ['an over-long symbol', { symbol: 'A'.repeat(25), type: 'STOCK' }],
    ['a number symbol', { symbol: 42, type: 'STOCK' }],
    ['an array', [{ symbol: 'AAPL', type: 'STOCK' }]],
    ['null', null],
  ])('refuses %s', (_, input) => {
    expect(readAssetRef(input)).toBeNull();
  });
});
