import { describe, expect, it } from 'vitest';
import { readMarketOverview } from '../readers/marketOverview';
import { arrowPct, basisPoints, compactDollars, cryptoBase, cryptoDigits, forexDigits, macroDigits, pairLabel } from './formats';
import { buildTapeItems, tenYearYield } from './tickerTape';

describe('number forms', () => {
  it.each([
    [1.234, '▲ +1.23%'],
    [-0.404, '▼ -0.40%'],
    [0.004, '■ 0.00%'],
    [null, '—'],
    [Number.NaN, '—'],
  ])('arrowPct(%s) = %s', (value, text) => {
    expect(arrowPct(value)).toBe(text);
  });

  it.each([
    [0.035, '+4 bps'],
    [-0.02, '-2 bps'],
    [0, '0 bps'],
  ])('basisPoints(%d) = %s', (value, text) => {
    expect(basisPoints(value)).toBe(text);
  });

  it('picks precisions by size and pair', () => {
    expect([cryptoDigits(0.005), cryptoDigits(0.5), cryptoDigits(65000)]).toEqual([6, 4, 2]);
    expect([forexDigits('USDJPY'), forexDigits('EURUSD')]).toEqual([2, 4]);
    expect([macroDigits(2400), macroDigits(1.08), macroDigits(0.65)]).toEqual([2, 3, 4]);
    expect([pairLabel('EURUSD'), pairLabel('EUR/USD')]).toEqual(['EUR/USD', 'EUR/USD']);
    expect([cryptoBase('BTC/USD'), cryptoBase('ETH-USDT'), cryptoBase('SOL')]).toEqual(['BTC', 'ETH', 'SOL']);
    expect([compactDollars(2.5e12), compactDollars(3.2e9), compactDollars(4.5e6)]).toEqual(['$2.50T', '$3.20B', '$4.50M']);
  });
});

describe('buildTapeItems', () => {
  const data = readMarketOverview({
    indices: { SPY: { latestTrade: { p: 500 }, prevDailyBar: { c: 495 } } },
    globalMarketIndices: [
      { symbol: '^VIX', price: 14, changePercent: -2 },
      { symbol: 'VIX3M', price: 16, changePercent: 0 },
      { symbol: '^TNX', price: 4.2, changePercent: 0.5 },
      { symbol: '^N225', price: 39000, changePercent: 1 },
    ],
    crypto: { 'BTC/USD': { price: 65000, todaysChangePerc: 1.5 } },
    forex: { USDJPY: { base_currency: 'USD', quote_currency: 'JPY', mid: 150.123, previousClose: 150.123 } },
    commodities: [{ symbol: 'GC', name: 'Gold', price: 2400, changePercent: 0.4 }, { symbol: 'HG', name: 'Copper', price: 4.1, changePercent: -1 }],
    tickerStocks: { AAPL: { latestTrade: { p: 200 }, prevDailyBar: { c: 200 } } },
    treasuryYields: { yields: [{ maturity: '10Y', rate: 4.1, change: -0.02 }] },
  });

  it('orders the sections, maps short names, skips VIX3M and unknown indices', () => {
    const items = buildTapeItems(data, tenYearYield([{ label: '10Y', yield: 4.25, change: 0.03 }], data));
    expect(items.map((i) => [i.label, i.value, i.change])).toEqual([
      ['SPY', '500.00', '▲ +1.01%'],
      ['VIX', '14.00', '▼ -2.00%'],
      ['10Y', '4.25%', '▲ +3 bps'],
      ['BTC', '$65,000.00', '▲ +1.50%'],
      ['USD/JPY', '150.12', '■ 0.00%'],
      ['GOLD', '$2,400.00', '▲ +0.40%'],
      ['COPPER', '$4.10', '▼ -1.00%'],
      ['AAPL', '$200.00', '■ 0.00%'],
    ]);
    expect(items.find((i) => i.label === 'VIX')?.asset).toBeUndefined();
    expect(items.find((i) => i.label === 'BTC')?.asset).toEqual({ symbol: 'BTC-USD', type: 'CRYPTO', name: 'BTC' });
  });

  it('falls back to the overview treasury 10Y when the macro curve has none', () => {
    expect(tenYearYield([{ label: '10Y', yield: null, change: null }], data)).toEqual({ rate: 4.1, change: -0.02 });
    expect(tenYearYield(undefined, readMarketOverview({}))).toBeNull();
  });
});
