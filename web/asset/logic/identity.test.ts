import { describe, expect, it } from 'vitest';
import { assetIdentity, marketSuffix, sessionBadge } from './identity';

describe('asset identity', () => {
  it.each([
    ['SAP.XETRA', 'SAP SE', 'Xetra', 'EUR', undefined, { kind: 'listing', title: 'SAP SE', descriptor: 'SAP XETRA Equity · Xetra · EUR' }],
    ['SAP.XETRA', undefined, undefined, undefined, undefined, { kind: 'listing', title: 'SAP', descriptor: 'SAP XETRA Equity' }],
    ['0700.HK', '0700.HK', 'HKEX', 'HKD', 'Tencent', { kind: 'listing', title: 'TENCENT', descriptor: '0700 HK Equity · HKEX · HKD' }],
    ['BRK.B', 'Berkshire', 'NYSE', 'USD', undefined, { kind: 'plain', title: 'BRK.B' }],
    ['AAPL', 'Apple', 'NASDAQ', 'USD', undefined, { kind: 'plain', title: 'AAPL' }],
  ] as const)('%s', (symbol, name, exchange, currency, shortName, identity) => {
    expect(assetIdentity(symbol, name, exchange, currency, shortName)).toEqual(identity);
  });

  it('reads suffixes and session badges', () => {
    expect(marketSuffix('X.US')).toBe('US');
    expect(marketSuffix('BTC-USD')).toBeNull();
    expect(sessionBadge('extended-hours')).toEqual({ key: 'ext' });
    expect(sessionBadge('pre-market-auction')).toEqual({ text: 'pre market auction' });
  });
});
