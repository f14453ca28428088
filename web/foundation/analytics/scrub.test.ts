import { describe, expect, it } from 'vitest';
import { scrubPiiClient } from './scrub';

describe('scrubPiiClient', () => {
  it.each(['symbol', 'Symbol', 'TICKER', 'query', 'content', 'email', 'to', 'portfolioValue', 'costBasis', 'holdings'])(
    'drops the property named %s',
    (key) => {
      expect(scrubPiiClient({ [key]: 'x', kept: 1 })).toEqual({ kept: 1 });
    },
  );

  it.each([
    ['AAPL', false],
    ['A', false],
    ['BTCUSD', false],
    ['CL=F', false],
    ['BRK.B', false],
    ['SAP.DE', false],
    ['asset:STOCK-AAPL', false],
    ['Slash:alert', false],
    ['WS:macro', false],
    ['sym:tsla', false],
    ['STOCK', true],
    ['CRYPTO', true],
    ['GUEST', true],
    ['ADMIN', true],
    ['aapl', true],
    ['ABCDEFG', true],
    ['Apple', true],
    ['login', true],
  ])('value %s is kept: %s', (value, kept) => {
    expect('v' in scrubPiiClient({ v: value })).toBe(kept);
  });

  it('scrubs nested objects and arrays as well', () => {
    const scrubbed = scrubPiiClient({
      context: { symbol: 'AAPL', assetType: 'STOCK', inner: { note: 'hello', depth: 2 } },
      contextTypes: ['STOCK', 'NVDA', 'asset:CRYPTO-BTC', 'news'],
      count: 3,
    });
    expect(scrubbed).toEqual({
      context: { assetType: 'STOCK', inner: { depth: 2 } },
      contextTypes: ['STOCK', 'news'],
      count: 3,
    });
  });

  it('leaves the input untouched', () => {
    const input = { symbol: 'AAPL', mode: 'chat' };
    scrubPiiClient(input);
    expect(input).toEqual({ symbol: 'AAPL', mode: 'chat' });
  });
});
