import { describe, expect, it } from 'vitest';
import { depthShares, readCommodityStats, readCryptoSentiment, readForexQuote, readNews, readOrderBook, readRelated, readSeasonality, readStatusText, readTrades, seasonalityScale, winRate } from './sectionReaders';

describe('section readers', () => {
  it('news keeps text as text and reads the first insight', () => {
    const items = readNews({ news: [{ id: 'n1', headline: '<img src=x onerror=alert(1)>', url: 'javascript:alert(1)', source: 'Wire', created_at: '2026-03-02T10:00:00Z', insights: [{ sentiment: 'negative' }] }, { headline: 7 }] });
    expect(items).toEqual([{ id: 'n1', headline: '<img src=x onerror=alert(1)>', url: 'javascript:alert(1)', source: 'Wire', createdAt: Date.parse('2026-03-02T10:00:00Z'), sentiment: 'negative' }]);
    expect(readNews('nope')).toEqual([]);
  });

  it('an order book with only asks still reads, and depth is cumulative over the larger side', () => {
    const book = readOrderBook({ bids: [], asks: [{ price: 10, quantity: 1 }, { price: 11, quantity: 3 }, { price: 'x', quantity: 1 }] });
    expect(book?.asks).toHaveLength(2);
    expect(depthShares(book!)).toEqual({ bids: [], asks: [0.25, 1] });
    expect(depthShares({ bids: [{ price: 1, quantity: 0.2 }], asks: [] })).toEqual({ bids: [0.2], asks: [] });
    expect(readOrderBook({ bids: [], asks: [] })).toBeNull();
  });

  it.each([
    [[{ id: 1, price: 5, qty: 0.5, time: 1_700_000_000_000, isBuyerMaker: false }], true],
    [{ trades: [{ id: 1, price: 5, qty: 0.5, time: 1, isBuyerMaker: true }] }, false],
    [{ data: [{ id: 1, price: 5, qty: 0.5, time: 1 }] }, true],
  ])('trades from %j; buy side %s', (reply, buy) => {
    const trades = readTrades(reply);
    expect(trades).toHaveLength(1);
    expect(trades[0]?.buy).toBe(buy);
  });

  it('forex quote, status, sentiment and commodity replies', () => {
    expect(readForexQuote({ EURUSD: { base_currency: 'EUR', quote_currency: 'USD', base_currency_name: 'Euro', bid: 1.08, ask: 'bad', spreadPips: 0.8 } }, 'EURUSD')).toEqual({
      base: 'EUR', quote: 'USD', baseName: 'Euro', bid: 1.08, spreadPips: 0.8,
    });
    expect(readStatusText({ status: 'extended-hours' })).toBe('extended-hours');
    expect(readStatusText({})).toBeNull();
    expect(readCryptoSentiment({ totalMarketCap: 2e12, fearGreedIndex: '71', fearGreedLabel: 'Greed' })).toEqual({ totalMarketCap: 2e12, fearGreedIndex: 71, fearGreedLabel: 'Greed' });
    expect(readCommodityStats({ category: 'Metals', return1M: 2.5, week52High: 'x' })).toEqual({ category: 'Metals', return1M: 2.5 });
    expect(readRelated({ related: [{ symbol: 'SI=F', price: 30 }, { name: 'nameless' }] })?.related).toEqual([{ symbol: 'SI=F', name: 'SI=F', price: 30 }]);
    expect(readRelated({ related: [] })).toBeNull();
  });

  it('seasonality drops impossible months and scales by the largest average', () => {
    const season = readSeasonality({ years: 5, monthlyReturns: [{ month: 1, avgReturn: -2, positiveCount: 1, negativeCount: 3 }, { month: 13, avgReturn: 9 }, { month: 2, avgReturn: 1 }] });
    expect(season?.months.map((m) => m.month)).toEqual([1, 2]);
    expect(seasonalityScale(season!.months)).toBe(2);
    expect(seasonalityScale([{ month: 1, avgReturn: 0, positive: 0, negative: 0 }])).toBe(0.01);
    expect(winRate(season!.months[0]!)).toBe(25);
    expect(winRate(season!.months[1]!)).toBeNull();
  });
});
