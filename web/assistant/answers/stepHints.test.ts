import { describe, expect, it } from 'vitest';
import type { ToolStep } from '../protocol/types';
import { argumentHint, queryLine, resultHint, stepLabel, stepRowTitle } from './stepHints';
import { publicToolName, sourceLabel } from './toolCatalogue';

describe('tool catalogue', () => {
  it.each([
    ['get_realtime_price', 'Real-time market data', 'blue'],
    ['get_etherscan_balance', 'On-chain data', 'gold'],
    ['get_finra_short_volume', 'Short-interest data', 'gold'],
    ['mystery_tool', 'Internal', 'neutral'],
  ])('%s → %s (%s)', (tool, label, tone) => expect(sourceLabel(tool)).toEqual({ label, tone }));

  it.each([
    ['xai_web_search', 'web_search'],
    ['get_eia_daily_spot', 'get_energy_daily_spot'],
    ['get_finnhub_quote', 'get_market_data'],
    ['get_coinbase_price', 'get_market_data'],
    ['get_news', 'get_news'],
  ])('public name of %s is %s', (tool, name) => expect(publicToolName(tool)).toBe(name));
});

describe('chip hints', () => {
  it.each<[Record<string, unknown> | undefined, string | null]>([
    [{ symbol: 'AAPL' }, 'AAPL'],
    [{ ticker: 'MSFT', symbols: ['X'] }, 'MSFT'],
    [{ symbols: ['AAPL', 'MSFT', 'NVDA', 'TSLA'] }, 'AAPL,MSFT+2'],
    [{ tickers: ['AAPL', 'MSFT'] }, 'AAPL,MSFT'],
    [{ period: '1y' }, null],
    [undefined, null],
  ])('argument hint of %j', (args, hint) => expect(argumentHint(args)).toBe(hint));

  it.each<[Partial<ToolStep>, string]>([
    [{ status: 'running' }, '…'],
    [{ status: 'failed', output_preview: '[1]' }, 'failed'],
    [{ status: 'completed' }, 'ok'],
    [{ status: 'completed', output_preview: '[1,2,3]' }, '3 items'],
    [{ status: 'completed', output_preview: '[{"a":1}]' }, '1 item'],
    [{ status: 'completed', output_preview: '{"data":[1,2]}' }, '2 rows'],
    [{ status: 'completed', output_preview: '{"bars":[1]}' }, '1 bar'],
    [{ status: 'completed', output_preview: '{"movers":[1,2], "rows": 3}' }, '2 movers'],
    [{ status: 'completed', output_preview: '{"price":1,"change":2}' }, '2 fields'],
    [{ status: 'completed', output_preview: '{"rows":[1,2,3]}\n... [truncated: 97 more rows]' }, '3 rows'],
    [{ status: 'completed', output_preview: '{"rows":[1,2' }, 'ok'],
    [{ status: 'completed', output_preview: '{}' }, 'ok'],
  ])('result hint of %j', (step, hint) => expect(resultHint(step as ToolStep)).toBe(hint));
});

describe('titles and labels', () => {
  it.each<[Partial<ToolStep>, string]>([
    [{ tool: 'get_realtime_quote', displayName: 'Fetching Finnhub quote' }, 'market data quote'],
    [{ tool: 'get_technical_summary', displayName: 'Computing technical summary for AAPL' }, 'technicals for AAPL'],
    [{ tool: 'get_news_for_ticker' }, 'ticker'],
    [{ tool: 'x', displayName: 'Analyzing an extraordinarily long display name that goes on' }, 'an extraordinarily long display name th…'],
  ])('row title of %j', (step, title) => expect(stepRowTitle(step as ToolStep)).toBe(title));

  it.each<[Partial<ToolStep>, string]>([
    [{ tool: 'get_realtime_price', displayName: 'Price' }, 'Pulling live price'],
    [{ tool: 'get_custom_thing', displayName: 'Custom via Polygon' }, 'Custom via market data'],
    [{ tool: 'search_press_releases' }, 'Reading press releases'],
    [{ tool: 'get_finnhub_thing' }, 'Reading market data'],
  ])('progress label of %j', (step, label) => expect(stepLabel(step as ToolStep)).toBe(label));
});

describe('query line', () => {
  it('shows arguments compactly and hides secrets and internals', () => {
    expect(
      queryLine({
        symbol: 'AAPL',
        days: 30,
        limit: 5,
        symbols: ['A', 'B', 'C', 'D', 'E', 'F'],
        filter: { a: 1 },
        apiKey: 'secret',
        token: 't',
        _trace: 'x',
        empty: '',
        none: null,
        interval: '1d',
      }),
    ).toBe('AAPL · 30d · limit 5 · symbols: A,B,C,D+2 · filter: … · interval: 1d');
  });
});
