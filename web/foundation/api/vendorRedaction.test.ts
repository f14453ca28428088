import { describe, expect, it } from 'vitest';
import { mentionsVendor, newsTitleOrFallback, redactVendorNames, replaceVendorError, scrubSources } from './vendorRedaction';

describe('redactVendorNames', () => {
  it.each([
    ['Unusual Whales shows a sweep', 'options-flow data shows a sweep'],
    ['unusual_whales and unusual-whales and unusualwhales', 'options-flow data and options-flow data and options-flow data'],
    ['Data by Periscope', 'Data by options-flow data'],
    ['repeated_hits_ascending', 'repeated same-strike flow_ascending'],
    ['repeatedhitsascendingfill spotted', 'repeated same-strike flow spotted'],
    ['a sweep hit today', 'a sweep flow today'],
    ['Quiver Quant and Quiver', 'congressional & insider data and congressional & insider data'],
    ['from OpenInsider', 'from insider-filing data'],
    ['via Capitol Trades', 'via congressional-disclosure data'],
    ['DeFi Llama TVL', 'on-chain data TVL'],
    ['etherscan.io and Moralis', 'on-chain data and on-chain data'],
    ['Financial Modeling Prep / FMP', 'fundamentals data / fundamentals data'],
    ['FINRA short volume', 'short-interest data short volume'],
    ['polygon.io, massive.com, Alpaca, Yahoo Finance, yahoo, Alpha Vantage', 'market data, market data, market data, market data, market data, market data'],
    ['Finnhub, HistData, CoinGecko, CoinPaprika, EODHD', 'market data, market data, market data, market data, market data'],
    ['get_coinbase_price', 'get_market data_price'],
    ['binance_ticker and aws_lambda', 'market data_ticker and market data_lambda'],
    ['OECD and FRED series', 'macro data and macro data series'],
    ['fred_series and world_bank_gdp and ecb_rates', 'macro data_series and macro data_gdp and macro data_rates'],
    ['eia_stocks', 'energy data_stocks'],
    ['edgar_search', 'SEC filings_search'],
    ['OpenAI GPT-4o-mini answered', 'the AI model the AI model answered'],
    ['gpt-4.1 and grok-2 and xAI and Mistral and Ollama', 'the AI model and the AI model and the AI model and the AI model and the AI model'],
    ['via SnapTrade', 'via the brokerage connection'],
  ])('%s', (input, expected) => {
    expect(redactVendorNames(input)).toBe(expected);
  });

  it.each([
    ['identifier names as ordinary words', 'A massive rally on the Nasdaq, says Fred from Coinbase'],
    ['names inside longer words', 'supermassive polygonal fmpx'],
    ['lower-case fred outside an identifier', 'fred said hello'],
  ])('leaves %s alone', (_case, text) => {
    expect(redactVendorNames(text)).toBe(text);
  });
});

describe('mentionsVendor', () => {
  it.each([
    ['Source: Finnhub', true],
    ['yahoo finance headline', true],
    ['Nasdaq 100 closes higher', false],
    ['Nothing to see', false],
  ])('%s → %s', (text, expected) => {
    expect(mentionsVendor(text)).toBe(expected);
  });
});

describe('replaceVendorError', () => {
  it.each([
    ['Polygon error', 'Data request failed'],
    ['Polygon API request error: boom', 'Data request failed'],
    ['FMP: 503 unavailable', 'Data request failed'],
    ['Finnhub returned 404', 'Data request failed'],
    ['Finnhub quote request failed badly with 500', 'Finnhub quote request failed badly with 500'],
    ['The Polygon error happened', 'The Polygon error happened'],
    ['Nasdaq 100 index', 'Nasdaq 100 index'],
  ])('%s', (text, expected) => {
    expect(replaceVendorError(text)).toBe(expected);
  });

  it('uses the given fallback', () => {
    expect(replaceVendorError('CoinGecko 429', 'x')).toBe('x');
  });
});

describe('scrubSources', () => {
  it('drops source-like keys naming a vendor at any depth and keeps the rest', () => {
    const input = {
      title: 'Q3',
      Source: 'Finnhub',
      provider: 'In-house',
      items: [{ data_source: ['polygon'], value: 1 }, { vendor: { name: 'Yahoo' }, value: 2 }],
    };
    expect(scrubSources(input)).toEqual({
      title: 'Q3',
      provider: 'In-house',
      items: [{ value: 1 }, { value: 2 }],
    });
    expect(input.Source).toBe('Finnhub');
  });
});

describe('newsTitleOrFallback', () => {
  it.each([
    ['', 'Market News'],
    [null, 'Market News'],
    ['Yahoo Finance: stocks rally', 'Market News'],
    [' Stocks rally ', 'Stocks rally'],
  ])('%j → %s', (title, expected) => {
    expect(newsTitleOrFallback(title)).toBe(expected);
  });
});
