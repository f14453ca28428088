import { beforeEach, describe, expect, it, vi } from 'vitest';
import { DEFAULT_TICKERS, parseMarketConfig, regionalNameIn, tickersForRegion } from './marketConfigModel';

const get = vi.fn();
vi.mock('../api/apiClient', () => ({ apiClient: { get } }));

async function freshStore() {
  vi.resetModules();
  return import('./marketConfigStore');
}

const serverConfig = {
  markets: [{ id: 'US' }, { id: 'EU' }],
  defaultTickers: { US: ['SPY'], EU: [], ASIA: 'nope' },
  regionalStocks: {
    ASIA: [
      { symbol: '0700.HK', name: 'Tencent Holdings Ltd', shortName: 'Tencent' },
      { symbol: '9988.HK', name: 'Alibaba Group' },
      { name: 'no symbol' },
    ],
  },
};

describe('market configuration model', () => {
  it('keeps the default list of every region the answer lacks or leaves empty', () => {
    const config = parseMarketConfig(serverConfig);
    expect(config.defaultTickers).toEqual({ US: ['SPY'], EU: DEFAULT_TICKERS.EU, ASIA: DEFAULT_TICKERS.ASIA, LATAM: DEFAULT_TICKERS.LATAM });
    expect(config.regionalStocks.ASIA.map((s) => s.symbol)).toEqual(['0700.HK', '9988.HK']);
    expect(parseMarketConfig('garbage').markets).toEqual(['US']);
  });

  it.each([
    ['ASIA', ['0700.HK', '9988.HK', '005930.KO', 'BHP.AU']],
    ['MARS', DEFAULT_TICKERS.US],
  ])('tickers of %s', (region, expected) => {
    expect(tickersForRegion(parseMarketConfig(serverConfig), region)).toEqual(expected);
  });

  it.each([
    ['0700.HK', 'Tencent'],
    ['9988.HK', 'Alibaba Group'],
    ['AAPL', null],
  ])('regional name of %s is %s', (symbol, expected) => {
    expect(regionalNameIn(parseMarketConfig(serverConfig), symbol)).toBe(expected);
  });
});

describe('market configuration store', () => {
  beforeEach(() => { get.mockReset(); });

  it('loads once, caches in session storage and uses a young cache on the next start', async () => {
    get.mockResolvedValue(serverConfig);
    let store = await freshStore();
    await Promise.all([store.useMarketConfigStore.getState().loadConfig(), store.useMarketConfigStore.getState().loadConfig()]);
    expect(get).toHaveBeenCalledTimes(1);
    expect(get).toHaveBeenCalledWith('/market/config');
    expect(store.getRegionalDisplayName('0700.HK')).toBe('Tencent');
    expect(JSON.parse(sessionStorage.getItem('vask:market-config-cache')!).fetchedAt).toEqual(expect.any(Number));

    store = await freshStore();
    await store.useMarketConfigStore.getState().loadConfig();
    expect(get).toHaveBeenCalledTimes(1);
    expect(store.getTickersForRegion('US')).toEqual(['SPY']);
  });

  it.each([
    ['an hour old', { config: serverConfig, fetchedAt: Date.now() - 3_600_000 }],
    ['malformed', 'not json'],
  ])('ignores a cache that is %s', async (_label, cached) => {
    sessionStorage.setItem('vask:market-config-cache', typeof cached === 'string' ? cached : JSON.stringify(cached));
    get.mockResolvedValue({ defaultTickers: { US: ['QQQ'] } });
    const store = await freshStore();
    await store.useMarketConfigStore.getState().loadConfig();
    expect(get).toHaveBeenCalledTimes(1);
    expect(store.getTickersForRegion('US')).toEqual(['QQQ']);
  });

  it.each([
    [new Error('Network or server error. Try again.'), 'Network or server error. Try again.'],
    [new Error(''), 'Failed to load market config'],
    ['odd', 'Failed to load market config'],
  ])('keeps the defaults after a failure and records %s', async (failure, message) => {
    get.mockRejectedValue(failure);
    const store = await freshStore();
    await store.useMarketConfigStore.getState().loadConfig();
    expect(store.useMarketConfigStore.getState().error).toBe(message);
    expect(store.getTickersForRegion('EU')).toEqual(DEFAULT_TICKERS.EU);
  });
});
