import { describe, expect, it } from 'vitest';
import { FAST_MS, SLOW_MS, UNKNOWN_MS, readMarketRegions, refreshPeriodMs, regionOfSymbol, type MarketRegion } from './refreshPeriod';

const REGIONS: MarketRegion[] = [
  { code: 'US', openUtcMinutes: 14 * 60 + 30, closeUtcMinutes: 21 * 60, holiday: false },
  { code: 'EU', openUtcMinutes: 8 * 60, closeUtcMinutes: 16 * 60 + 30, holiday: true },
  // Opens late in the evening UTC and closes the next morning.
  { code: 'AS', openUtcMinutes: 23 * 60, closeUtcMinutes: 7 * 60, holiday: false },
];

// 2026-03-02 is a Monday.
const at = (iso: string) => new Date(iso);

describe('refresh period', () => {
  it.each([
    ['crypto always fast', 'CRYPTO', 'BTC-USD', '2026-03-07T12:00:00Z', REGIONS, FAST_MS],
    ['forex Wednesday', 'FOREX', 'EURUSD', '2026-03-04T03:00:00Z', REGIONS, FAST_MS],
    ['forex Saturday', 'FOREX', 'EURUSD', '2026-03-07T12:00:00Z', REGIONS, SLOW_MS],
    ['forex Sunday before the open', 'FOREX', 'EURUSD', '2026-03-08T21:59:00Z', REGIONS, SLOW_MS],
    ['forex Sunday after the open', 'FOREX', 'EURUSD', '2026-03-08T22:00:00Z', REGIONS, FAST_MS],
    ['forex Friday after the close', 'FOREX', 'EURUSD', '2026-03-06T22:00:00Z', REGIONS, SLOW_MS],
    ['US stock in session', 'STOCK', 'AAPL', '2026-03-02T15:00:00Z', REGIONS, FAST_MS],
    ['US stock after the close', 'STOCK', 'AAPL', '2026-03-02T21:00:00Z', REGIONS, SLOW_MS],
    ['.US suffix is the US', 'STOCK', 'AAPL.US', '2026-03-02T15:00:00Z', REGIONS, FAST_MS],
    ['Saturday in any region', 'STOCK', 'AAPL', '2026-03-07T15:00:00Z', REGIONS, SLOW_MS],
    ['EU holiday', 'STOCK', 'SAP.DE', '2026-03-02T10:00:00Z', REGIONS, SLOW_MS],
    ['wrapping window, late evening', 'STOCK', '0700.HK', '2026-03-02T23:30:00Z', REGIONS, FAST_MS],
    ['wrapping window, early morning', 'STOCK', '0700.HK', '2026-03-03T06:59:00Z', REGIONS, FAST_MS],
    ['wrapping window, midday', 'STOCK', '0700.HK', '2026-03-03T12:00:00Z', REGIONS, SLOW_MS],
    ['unknown suffix', 'STOCK', 'SAP.XETRA', '2026-03-02T10:00:00Z', REGIONS, FAST_MS],
    ['calendar unavailable', 'STOCK', 'AAPL', '2026-03-02T15:00:00Z', null, UNKNOWN_MS],
    ['region missing', 'STOCK', 'PETR4.SA', '2026-03-02T15:00:00Z', REGIONS, UNKNOWN_MS],
    ['commodities follow the US', 'COMMODITY', 'GC=F', '2026-03-02T15:00:00Z', REGIONS, FAST_MS],
  ] as const)('%s', (_label, type, symbol, iso, regions, period) => {
    expect(refreshPeriodMs(type, symbol, at(iso), regions)).toBe(period);
  });

  it('reads regions and their holidays, skipping malformed rows', () => {
    expect(readMarketRegions({ regions: [{ code: 'us', openUtcMinutes: 870, closeUtcMinutes: 1260, todayHoliday: { name: 'X' } }, { code: 'EU' }, 7] })).toEqual([
      { code: 'US', openUtcMinutes: 870, closeUtcMinutes: 1260, holiday: true },
    ]);
    expect(regionOfSymbol('BMW.DE')).toBe('EU');
    expect(regionOfSymbol('X.ZZ')).toBeNull();
  });
});
