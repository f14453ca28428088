import { describe, expect, it } from 'vitest';
import { readHeatmapPayload } from './heatmap';
import { readMacroDashboard } from './macro';
import { readMarketOverview, readMarketPhase, readPriceRefresh, readStockQuote } from './marketOverview';
import { readDailyMovers, readMoverList } from './movers';
import { readMarketRegions } from './regions';
import { readCryptoSentiment } from './sentiment';

describe('readStockQuote', () => {
  it.each([
    { label: 'last trade against previous close', raw: { latestTrade: { p: 110 }, dailyBar: { c: 108 }, prevDailyBar: { c: 100 } }, price: 110, change: 10, pct: 10 },
    { label: 'day close when no trade', raw: { dailyBar: { c: 99 }, prevDailyBar: { c: 100 } }, price: 99, change: -1, pct: -1 },
    { label: 'no previous close: no change', raw: { latestTrade: { p: 5 } }, price: 5, change: 0, pct: 0 },
    { label: 'previous close 0: percent 0', raw: { latestTrade: { p: 5 }, prevDailyBar: { c: 0 } }, price: 5, change: 5, pct: 0 },
    { label: 'wrong types read as absent', raw: { latestTrade: { p: '110' }, dailyBar: { c: Number.POSITIVE_INFINITY }, prevDailyBar: 'x' }, price: 0, change: 0, pct: 0 },
  ])('$label', ({ raw, price, change, pct }) => {
    const quote = readStockQuote('AAPL', raw);
    expect([quote.price, quote.change, quote.changePercent]).toEqual([price, change, pct]);
  });
});

describe('readMarketPhase', () => {
  it.each([
    [{ isOpen: true }, 'open'],
    [{ exchanges: { nasdaq: 'OPEN' } }, 'open'],
    [{ status: 'Pre-Market' }, 'pre'],
    [{ earlyHours: true }, 'pre'],
    [{ market: 'afterhours' }, 'after'],
    [{ afterHours: true, status: 'closed' }, 'after'],
    [{ status: 'closed' }, 'closed'],
    ['open', 'closed'],
    [null, 'closed'],
  ])('%j → %s', (raw, phase) => {
    expect(readMarketPhase(raw)).toBe(phase);
  });
});

describe('readMarketOverview', () => {
  it('reads every section and drops wrong-typed entries', () => {
    const overview = readMarketOverview({
      indices: { SPY: { latestTrade: { p: 500 }, prevDailyBar: { c: 495 } }, BAD: 'x' },
      globalMarketIndices: [{ symbol: '^VIX', price: 14.2, change: -0.3, changePercent: -2 }, { symbol: 'NOPRICE' }, 7],
      crypto: { 'BTC/USD': { price: 65000, todaysChangePerc: 1.5 }, 'ETH/USD': { price: 'x' } },
      forex: { EURUSD: { base_currency: 'EUR', quote_currency: 'USD', mid: 1.08, bid: 1.0799, ask: 1.0801, previousClose: 1.07 } },
      commodities: [{ symbol: 'GC', name: 'Gold\nfutures', price: 2400, changePercent: 0.4, currency: 'USD', date: '2026-12-16' }],
      marketStatus: { status: 'open' },
      sectorPerformance: [{ sector: 'Technology', avgChange: 1.2 }, { sector: 'Energy', avgChange: 'x' }],
      sectorMultiTimeframe: [{ sector: 'Technology', returns: { '1W': 2, '1M': 'x', YTD: 30 } }],
      marketBreadth: { advancers: 300, decliners: 150, unchanged: 50, total: 500, advanceDeclineRatio: 2, marketAvgChange: 0.4 },
      treasuryYields: { yields: [{ maturity: '10Y', rate: 4.2, change: -0.03 }, { maturity: '2Y' }], spread2Y10Y: -0.2, isInverted: true },
      timestamp: '2026-12-17T10:00:00Z',
    });
    expect(overview.indices.map((q) => q.symbol)).toEqual(['SPY']);
    expect(overview.globalMarketIndices.map((g) => g.symbol)).toEqual(['^VIX']);
    expect(overview.crypto).toEqual([{ pair: 'BTC/USD', price: 65000, changePercent: 1.5 }]);
    expect(overview.forex[0]).toMatchObject({ base: 'EUR', quote: 'USD', mid: 1.08, previousClose: 1.07 });
    expect(overview.commodities[0]?.name).toBe('Gold futures');
    expect(overview.marketPhase).toBe('open');
    expect(overview.sectorPerformance).toEqual([{ sector: 'Technology', avgChange: 1.2 }]);
    expect(overview.sectorMultiTimeframe[0]?.returns).toEqual({ '1W': 2, YTD: 30 });
    expect(overview.marketBreadth).toMatchObject({ advancers: 300, total: 500 });
    expect(overview.treasuryYields).toEqual({ yields: [{ maturity: '10Y', rate: 4.2, change: -0.03 }], spread2Y10Y: -0.2, isInverted: true });
  });

  it('reads a non-object answer as empty sections and breadth without a total as absent', () => {
    const overview = readMarketOverview('oops');
    expect(overview.indices).toEqual([]);
    expect(overview.marketBreadth).toBeNull();
    expect(readMarketOverview({ marketBreadth: { advancers: 1, total: 0 } }).marketBreadth).toBeNull();
  });

  it('takes only the price fields an answer carries', () => {
    const refresh = readPriceRefresh({ crypto: { 'BTC/USD': { price: 1 } }, timestamp: 't' });
    expect(Object.keys(refresh).sort()).toEqual(['crypto', 'timestamp']);
  });
});

describe('readMacroDashboard', () => {
  it.each([
    ['not an object', [], 'Macro: payload is not an object'],
    ['no asOf', { fx: [] }, 'Macro: missing asOf'],
  ])('%s is an error', (_label, raw, message) => {
    expect(() => readMacroDashboard(raw)).toThrow(message);
  });

  it('type-checks every field and maps unknown regions to EU', () => {
    const macro = readMacroDashboard({
      asOf: '2026-12-17T10:00:00Z',
      yieldCurve: { tenors: [{ label: '10Y', yield: 4.2, change: 0.01 }, { label: '2Y', yield: 'x' }], spread2s10s: -5, inverted: 'yes' },
      fx: [{ symbol: 'EURUSD', label: 'EUR/USD', price: 1.08, changePct: 0.1, spark5d: [1, Number.NaN, 2, 'x'] }],
      vol: { vix: { price: 14, changePct: -1 }, move: { price: 'x' } },
      crypto: [{ symbol: 'BTC', label: 'Bitcoin', price: 65000, changePct24h: 2, spark5d: [1, 2, 3, 4, 5] }],
      regional: [{ region: 'XX', label: 'Euro Stoxx 50', value: 5000, unit: 'pts', changePct: 0.2 }, { region: 'ES', value: 'x' }],
    });
    expect(macro.yieldCurve).toEqual({ tenors: [{ label: '10Y', yield: 4.2, change: 0.01 }, { label: '2Y', yield: null, change: null }], spread2s10s: -5, inverted: false });
    expect(macro.fx[0]?.spark5d).toEqual([1, 2]);
    expect(macro.vol).toEqual({ vix: { price: 14, changePct: -1 }, move: null });
    expect(macro.crypto[0]?.changePct).toBe(2);
    expect(macro.regional).toEqual([{ region: 'EU', label: 'Euro Stoxx 50', value: 5000, unit: 'pts', changePct: 0.2 }]);
  });
});

describe('readMarketRegions', () => {
  it('reads regions with exchanges and holidays, dropping entries without times', () => {
    const regions = readMarketRegions({
      regions: [
        {
          code: 'US',
          openUtcMinutes: 870,
          closeUtcMinutes: 1260,
          timezone: 'America/New_York',
          todayHoliday: { name: 'Christmas Day' },
          exchanges: [{ code: 'NYSE', shortLabel: 'NYSE', label: 'New York Stock Exchange', openUtcMinutes: 870, closeUtcMinutes: 1260, timezone: 'America/New_York', todayHoliday: null }, { code: 'X' }],
        },
        { code: 'EU', openUtcMinutes: 'x', closeUtcMinutes: 990 },
      ],
    });
    expect(regions).toHaveLength(1);
    expect(regions[0]).toMatchObject({ code: 'US', holiday: 'Christmas Day', openUtcMinutes: 870 });
    expect(regions[0]?.exchanges).toEqual([{ code: 'NYSE', label: 'New York Stock Exchange', openUtcMinutes: 870, closeUtcMinutes: 1260, timezone: 'America/New_York', holiday: null }]);
    expect(readMarketRegions({ regions: 'none' })).toEqual([]);
  });
});

describe('mover readers', () => {
  it('reads rows under movers with the window flags, skipping rows without a symbol', () => {
    const list = readMoverList({ movers: [{ symbol: 'NVDA', price: 100, percent_change: 5.5, vol_ratio: 3.2, sector: 'Technology' }, { price: 3 }], window: { unsupported_exchange: false, available_now: false } });
    expect(list.rows).toHaveLength(1);
    expect(list.rows[0]).toMatchObject({ symbol: 'NVDA', percentChange: 5.5, volRatio: 3.2, distancePct: null });
    expect(list.windowClosed).toBe(true);
    expect(list.unsupportedExchange).toBe(false);
    expect(readDailyMovers({ gainers: [{ symbol: 'ITX.MC', percent_change: 2 }], losers: 'x' })).toMatchObject({ gainers: [{ symbol: 'ITX.MC' }], losers: [] });
  });
});

describe('readCryptoSentiment', () => {
  it.each([
    [{ fearGreedIndex: 42, btcDominance: 54.2, totalMarketCap: 2.5e12 }, { fearGreed: 42, btcDominance: 54.2, totalMarketCap: 2.5e12 }],
    [{ fearGreedIndex: { value: 71, valueClassification: 'Greed' } }, { fearGreed: 71, btcDominance: null, totalMarketCap: null }],
    [{ fearGreedIndex: '50' }, { fearGreed: null, btcDominance: null, totalMarketCap: null }],
    [{ fearGreedIndex: 140 }, { fearGreed: 100, btcDominance: null, totalMarketCap: null }],
  ])('%j', (raw, expected) => {
    expect(readCryptoSentiment(raw)).toEqual(expected);
  });
});

describe('readHeatmapPayload', () => {
  it.each([
    ['a list', [], 'Heatmap: payload is not an object'],
    ['no asOf', { market: 'sp500', tiles: [] }, 'Heatmap: missing asOf'],
    ['no market', { asOf: 't', tiles: [] }, 'Heatmap: missing market'],
  ])('%s is an error', (_label, raw, message) => {
    expect(() => readHeatmapPayload(raw)).toThrow(message);
  });

  it('drops bad tiles, fills defaults and checks the optional fields', () => {
    const payload = readHeatmapPayload({
      asOf: '2026-12-17T10:00:00Z',
      market: 'sp500',
      tiles: [{ symbol: 'AAPL', marketCap: 3e12, changePct: 1.2 }, { symbol: '' }, 'x', { symbol: 'BTC', assetType: 'CRYPTO', price: Number.NaN, volume: 'x' }, { symbol: 'AAPL' }],
      unavailable: 'true',
      tileMarketCapSource: 'estimated',
      mcapCoveragePct: 140,
      reason: 'Vendor\u0007 down',
    });
    expect(payload.tiles).toEqual([
      { symbol: 'AAPL', name: 'AAPL', sector: null, marketCap: 3e12, price: 0, changePct: 1.2, changePctIntraday: null, volume: null, assetType: 'STOCK' },
      { symbol: 'BTC', name: 'BTC', sector: null, marketCap: null, price: 0, changePct: 0, changePctIntraday: null, volume: null, assetType: 'CRYPTO' },
    ]);
    expect(payload.unavailable).toBe(false);
    expect(payload.tileMarketCapSource).toBeNull();
    expect(payload.mcapCoveragePct).toBe(100);
    expect(payload.reason).toBe('Vendor down');
  });
});
