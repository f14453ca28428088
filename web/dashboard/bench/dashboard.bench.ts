/**
 * The dashboard's pure hot paths: the treemap of 1,000 tiles (a heatmap refresh or a resize),
 * and one price tick (applying a price answer and rebuilding the ticker tape). A plain sort of
 * the same 1,000 values runs alongside as the baseline the ratios are taken against.
 */
import { bench, describe } from 'vitest';
import { squarifyTreemap } from '../logic/treemap';
import { buildTapeItems } from '../logic/tickerTape';
import { readMarketOverview, readPriceRefresh } from '../readers/marketOverview';
import { applyPrices } from '../store/dashboardDataStore';

// Market caps spread over four orders of magnitude, as in an index.
const tiles = Array.from({ length: 1_000 }, (_, k) => ({ id: `T${k}`, value: 1e9 * (1 + ((k * 7919) % 10_000)) }));

describe('treemap of 1,000 tiles', () => {
  bench('baseline: sort 1,000 values', () => {
    [...tiles].sort((a, b) => b.value - a.value);
  });
  bench('squarifyTreemap 1,000 tiles at 1,200 × 600', () => {
    squarifyTreemap(tiles, 1_200, 600);
  });
});

const snapshot = (p: number) => ({ latestTrade: { p }, dailyBar: { o: p, h: p, l: p, c: p, v: 1e6 }, prevDailyBar: { c: p * 0.99 } });
const map = (prefix: string, n: number) => Object.fromEntries(Array.from({ length: n }, (_, k) => [`${prefix}${k}`, snapshot(100 + k)]));
const overview = readMarketOverview({
  timestamp: '2026-12-17T10:00:00Z',
  indices: map('IDX', 4),
  globalMarketIndices: [{ symbol: '^VIX', price: 14, changePercent: 1 }],
  crypto: Object.fromEntries(Array.from({ length: 12 }, (_, k) => [`C${k}/USD`, { price: 100 + k, todaysChangePerc: 1 }])),
  forex: Object.fromEntries(Array.from({ length: 8 }, (_, k) => [`EURUS${k}`, { base_currency: 'EUR', quote_currency: 'USD', mid: 1.08, previousClose: 1.07 }])),
  commodities: Array.from({ length: 8 }, (_, k) => ({ symbol: `M${k}`, name: `Metal ${k}`, price: 100, changePercent: 1 })),
  tickerStocks: map('S', 20),
});
const priceAnswer = {
  timestamp: '2026-12-17T10:00:15Z',
  indices: map('IDX', 4),
  tickerStocks: map('S', 20),
  crypto: Object.fromEntries(Array.from({ length: 12 }, (_, k) => [`C${k}/USD`, { price: 101 + k, todaysChangePerc: 1.2 }])),
};

describe('one price tick', () => {
  bench('baseline: JSON round trip of the price answer', () => {
    JSON.parse(JSON.stringify(priceAnswer));
  });
  bench('read + apply the price answer + rebuild the tape', () => {
    const next = applyPrices(overview, readPriceRefresh(JSON.parse(JSON.stringify(priceAnswer))));
    if (next) buildTapeItems(next, null);
  });
});
