import { describe, expect, it } from 'vitest';
import { panelKindOf, parseOpenTabs, validateDescriptor } from './panelRegistry';

const dashboard = { id: 'dashboard', component: 'dashboard', tabComponent: 'dashboardTab', title: 'Dashboard', params: {} };
const aapl = { symbol: 'AAPL', type: 'STOCK', name: 'Apple' };
const assetPanel = { id: 'STOCK-AAPL', component: 'asset', tabComponent: 'assetTab', title: 'AAPL', params: { asset: aapl } };

describe('panelKindOf', () => {
  it.each([
    ['dashboard', 'dashboard'],
    ['bot-portfolio', 'botPortfolio'],
    ['earnings-calendar', 'earningsCalendar'],
    ['STOCK-AAPL', 'asset'],
    ['CRYPTO-BTC-USD', 'asset'],
    ['chart', null],
    ['-AAPL', null],
    ['BOND-X', null],
    ['stock-AAPL', null],
  ])('%s → %s', (id, component) => {
    expect(panelKindOf(id)?.component ?? null).toBe(component);
  });
});

describe('validateDescriptor', () => {
  it.each([
    ['a singleton', dashboard],
    ['a singleton with extra params', { ...dashboard, params: { view: 'x' } }],
    ['an asset panel', assetPanel],
    ['a crypto pair', { id: 'CRYPTO-BTC-USD', component: 'asset', tabComponent: 'assetTab', title: 'BTC-USD', params: { asset: { symbol: 'BTC-USD', type: 'CRYPTO', name: 'Bitcoin' } } }],
  ])('accepts %s unchanged', (_, descriptor) => {
    expect(validateDescriptor(descriptor)).toEqual(descriptor);
  });

  it('derives a missing asset from the id', () => {
    expect(validateDescriptor({ ...assetPanel, params: {} })?.params).toEqual({ asset: { symbol: 'AAPL', type: 'STOCK', name: 'AAPL' } });
  });

  it.each([
    ['an unknown id', { ...dashboard, id: 'chart' }],
    ['a component other than the registry’s', { ...assetPanel, component: 'chart' }],
    ['a tab component other than the registry’s', { ...dashboard, tabComponent: 'assetTab' }],
    ['a missing title', { ...dashboard, title: undefined }],
    ['null params', { ...dashboard, params: null }],
    ['array params', { ...dashboard, params: [] }],
    ['an asset of another symbol', { ...assetPanel, params: { asset: { ...aapl, symbol: 'MSFT' } } }],
    ['an asset of another type', { ...assetPanel, params: { asset: { ...aapl, type: 'CRYPTO' } } }],
    ['an asset that is not one', { ...assetPanel, params: { asset: 'AAPL' } }],
    ['an id whose symbol is not normalized', { ...assetPanel, id: 'STOCK-aapl', params: {} }],
    ['an id without a symbol', { ...assetPanel, id: 'STOCK-', params: {} }],
    ['a string', 'dashboard'],
  ])('refuses %s', (_, descriptor) => {
    expect(validateDescriptor(descriptor)).toBeNull();
  });
});

describe('parseOpenTabs', () => {
  it('reads a valid list in order', () => {
    expect(parseOpenTabs(JSON.stringify([assetPanel, dashboard]))?.map((d) => d.id)).toEqual(['STOCK-AAPL', 'dashboard']);
  });

  it.each([
    ['one bad element', JSON.stringify([dashboard, { ...assetPanel, component: 'chart' }])],
    ['an object', JSON.stringify({ 0: dashboard })],
    ['broken JSON', '[{"id":'],
  ])('refuses the whole list with %s', (_, text) => {
    expect(parseOpenTabs(text)).toBeNull();
  });
});
