import { describe, expect, it } from 'vitest';
import { chartHeight, layoutPlan, widthClass } from './layoutPlan';

describe('width classes and chart height', () => {
  it.each([
    [760, 'compact'], [761, 'regular'], [900, 'regular'], [901, 'wide'], [1399, 'wide'], [1400, 'triple'], [1799, 'triple'], [1800, 'ultra'],
  ] as const)('%i px is %s', (width, cls) => expect(widthClass(width)).toBe(cls));

  it.each([
    ['compact', 1000, 300], ['compact', 500, 220], ['regular', 900, 360], ['regular', 600, 320], ['wide', 2000, 420],
    ['triple', 800, 360], ['triple', 1200, 440], ['ultra', 1000, 420], ['ultra', 2000, 480],
  ] as const)('%s at viewport %i is %i px', (cls, viewport, height) => expect(chartHeight(cls, viewport)).toBe(height));
});

describe('layout plan', () => {
  it.each([
    ['STOCK', 'AAPL', 'ultra', 3],
    ['STOCK', 'AAPL', 'triple', 3],
    ['STOCK', 'AAPL', 'wide', 2],
    ['STOCK', 'AAPL', 'regular', 1],
    ['CRYPTO', 'BTC-USD', 'ultra', 1],
    ['FOREX', 'EURUSD', 'wide', 1],
    ['COMMODITY', 'GC=F', 'triple', 1],
  ] as const)('%s %s at %s has %i columns', (type, symbol, width, count) => {
    expect(layoutPlan(type, symbol, width).columns).toHaveLength(count);
  });

  it('each type shows only its own sections', () => {
    const flat = (type: 'STOCK' | 'CRYPTO' | 'FOREX' | 'COMMODITY', symbol: string) => layoutPlan(type, symbol, 'regular').columns.flat();
    expect(flat('FOREX', 'EURUSD')).toEqual(['tradingData', 'forexInfo', 'forexSessions', 'converter', 'structure', 'technicals', 'performance']);
    expect(flat('CRYPTO', 'BTC-USD')).toEqual(['tradingData', 'structure', 'technicals', 'performance', 'cryptoMarket', 'marketData']);
    expect(flat('COMMODITY', 'GC=F')).toEqual(['tradingData', 'structure', 'technicals', 'performance', 'commodityStats', 'seasonality', 'related']);
    expect(flat('STOCK', 'AAPL')).toContain('optionsChain');
  });

  it('the triple layout splits the company column; options only for US listings and when flow is allowed', () => {
    const plan = layoutPlan('STOCK', 'AAPL', 'triple');
    expect(plan.columns[0]).toEqual(['tradingData', 'structure', 'technicals', 'performance']);
    expect(plan.columns[1]).toEqual(['keyStats', 'margins', 'facts', 'earnings', 'ratings']);
    expect(plan.columns[2]?.[0]).toBe('profile');
    expect(layoutPlan('STOCK', 'AAPL.US', 'wide').columns[1]).toContain('omon');
    expect(layoutPlan('STOCK', 'SAP.DE', 'wide').columns[1]).not.toContain('optionsChain');
    expect(layoutPlan('STOCK', 'AAPL', 'wide', false).columns[1]).not.toContain('optionsFlow');
  });

  it('crypto places order book and trades side by side from wide width', () => {
    expect(layoutPlan('CRYPTO', 'BTC-USD', 'regular').book).toBe('stacked');
    expect(layoutPlan('CRYPTO', 'BTC-USD', 'wide').book).toBe('side-by-side');
    expect(layoutPlan('STOCK', 'AAPL', 'wide').book).toBe('none');
  });
});
