import { describe, expect, it } from 'vitest';
import { barsPath, quoteFromReply, quotePath, structurePath, technicalPath, usTicker } from './requests';

const TODAY = new Date('2026-05-31T12:00:00Z');

describe('asset request paths', () => {
  it.each([
    ['STOCK', 'aapl', '/stocks/quote/AAPL', '/stocks/bars?symbol=AAPL&timeframe=1Day&range=3M'],
    ['CRYPTO', 'BTC-USD', '/crypto/prices?symbols=BTC-USD', '/crypto/bars?symbol=BTC-USD&timeframe=1Day&start=2026-02-28&end=2026-05-31'],
    ['FOREX', 'EURUSD=X', '/forex/quotes?pairs=EURUSD', '/forex/timeseries?pair=EURUSD&interval=daily&start_date=2026-02-28&end_date=2026-05-31'],
    ['COMMODITY', 'GC', '/commodities/quotes?symbols=GC%3DF', '/commodities/timeseries?symbol=GC%3DF&interval=daily&start_date=2026-02-28&end_date=2026-05-31'],
    ['STOCK', 'A/B&C', '/stocks/quote/A%2FB%26C', '/stocks/bars?symbol=A%2FB%26C&timeframe=1Day&range=3M'],
  ] as const)('%s %s', (type, symbol, quote, bars) => {
    expect(quotePath(type, symbol)).toBe(quote);
    expect(barsPath(type, symbol, TODAY)).toBe(bars);
  });

  it('technicals and structure carry the type', () => {
    expect(technicalPath('FOREX', 'EURUSD')).toBe('/forex/technical-summary?pair=EURUSD');
    expect(technicalPath('COMMODITY', 'CL')).toBe('/commodities/technical-summary?symbol=CL%3DF');
    expect(structurePath('CRYPTO', 'BTC-USD')).toBe('/stocks/market-structure/BTC-USD?type=crypto');
    expect(usTicker('AAPL.US')).toBe('AAPL');
  });

  it('map answers are read under the normalised key, else under the symbol as given', () => {
    expect(quoteFromReply('FOREX', 'EUR/USD', { EURUSD: { mid: 1 } })).toEqual({ mid: 1 });
    expect(quoteFromReply('COMMODITY', 'GC', { 'GC=F': { price: 2 } })).toEqual({ price: 2 });
    expect(quoteFromReply('CRYPTO', 'btc-usd', { 'btc-usd': { price: 3 } })).toEqual({ price: 3 });
    expect(quoteFromReply('CRYPTO', 'BTC-USD', [])).toBeNull();
    expect(quoteFromReply('STOCK', 'AAPL', { price: 4 })).toEqual({ price: 4 });
  });
});
