import { describe, expect, it } from 'vitest';
import type { AssetRef } from '../../market';
import { buildChatRequest, composeOutgoingText, contextIsRelevant, historyEntries, type QuestionInput } from './requestBody';

const AAPL: AssetRef = { symbol: 'AAPL', type: 'STOCK', name: 'Apple' };
const BTC: AssetRef = { symbol: 'BTC-USD', type: 'CRYPTO', name: 'BTC-USD' };

describe('context relevance', () => {
  it.each<[string, AssetRef[], boolean]>([
    ['compare it with MSFT', [AAPL], false],
    ['how is apple doing', [AAPL], true],
    ['what do you think?', [AAPL], true],
    ['AAPL vs MSFT', [AAPL], true],
    ['is bitcoin going up', [BTC], true],
    ['what about ETH', [BTC], false],
  ])('%s with %j → %s', (question, context, expected) => {
    expect(contextIsRelevant(question, context)).toBe(expected);
  });
});

describe('outgoing text', () => {
  it.each<[string, string, AssetRef[], 'analyst' | 'trader' | 'pm' | null, string]>([
    ['no context, no persona', 'hello', [], null, 'hello'],
    ['one asset', 'what do you think?', [AAPL], null, '[Context: AAPL (STOCK)]\n\nwhat do you think?'],
    ['several assets', 'which is better?', [AAPL, BTC], null, '[Compare assets: AAPL (STOCK) and BTC-USD (CRYPTO)]\n\nwhich is better?'],
    ['irrelevant context is left out', 'compare it with MSFT', [AAPL], null, 'compare it with MSFT'],
    [
      'persona hint follows',
      'and now?',
      [AAPL],
      'trader',
      '[Context: AAPL (STOCK)]\n\nand now?\n\n[Persona: trader — entry/exit/stop levels, momentum, no thesis essays]',
    ],
    [
      'on-screen state dropped with irrelevant context',
      '[ON_SCREEN STATE: dashboard]\n\nHow is TSLA?',
      [AAPL],
      'pm',
      'How is TSLA?\n\n[Persona: PM — risk-adjusted, position-sizing, correlation-aware]',
    ],
    ['on-screen state kept with relevant context', '[ON_SCREEN STATE]\n\nwhy is AAPL up?', [AAPL], null, '[Context: AAPL (STOCK)]\n\n[ON_SCREEN STATE]\n\nwhy is AAPL up?'],
    [
      "an asset panel's state block stays with its own asset whatever its lines name",
      '[ON_SCREEN STATE for 0700.HK (STOCK) — fetched now (1s ago)]\n- Price: HKD 380.00 vs MSFT and TSLA\n\n[Context: 0700.HK (STOCK)]\n\nAnalyze NVDA peers.',
      [{ symbol: '0700.HK', type: 'STOCK', name: 'Tencent' }],
      null,
      '[Context: 0700.HK (STOCK)]\n\n[ON_SCREEN STATE for 0700.HK (STOCK) — fetched now (1s ago)]\n- Price: HKD 380.00 vs MSFT and TSLA\n\n[Context: 0700.HK (STOCK)]\n\nAnalyze NVDA peers.',
    ],
    [
      'an index state block stays too',
      '[ON_SCREEN STATE for ^GSPC (STOCK) — x]\n- RSI(14): 55.0\n\nCompare with AAPL.',
      [{ symbol: '^GSPC', type: 'STOCK', name: 'S&P 500' }],
      null,
      '[Context: ^GSPC (STOCK)]\n\n[ON_SCREEN STATE for ^GSPC (STOCK) — x]\n- RSI(14): 55.0\n\nCompare with AAPL.',
    ],
    ["another asset's state block is still dropped", '[ON_SCREEN STATE for MSFT (STOCK) — x]\n\nHow is TSLA?', [AAPL], null, 'How is TSLA?'],
  ])('%s', (_name, question, context, persona, expected) => {
    expect(composeOutgoingText(question, context, persona)).toBe(expected);
  });
});

describe('history', () => {
  it('sends hidden text, drops empty and failed entries, adds nothing to earlier questions', () => {
    expect(
      historyEntries([
        { role: 'user', content: 'Earnings', llmContent: 'Analyze AAPL earnings in depth' },
        { role: 'assistant', content: 'Strong quarter.' },
        { role: 'user', content: 'and MSFT?' },
        { role: 'assistant', content: '', excludeFromHistory: true },
        { role: 'assistant', content: '' },
      ]),
    ).toEqual([
      { role: 'user', content: 'Analyze AAPL earnings in depth' },
      { role: 'assistant', content: 'Strong quarter.' },
      { role: 'user', content: 'and MSFT?' },
    ]);
  });
});

describe('request body', () => {
  const base: QuestionInput = {
    history: [{ role: 'user', content: 'hi' }, { role: 'assistant', content: 'hello' }],
    text: 'what do you think?',
    context: [AAPL],
    persona: null,
    mode: 'fast',
    useSearch: false,
    conversationId: null,
    locale: 'es',
    interfaceLocale: 'en',
    requestId: 'req-1',
  };

  it('builds the chat body with absent fields omitted', () => {
    const { path, body } = buildChatRequest(base);
    expect(path).toBe('/chat/stream');
    expect(body).toEqual({
      messages: [
        { role: 'user', content: 'hi' },
        { role: 'assistant', content: 'hello' },
        { role: 'user', content: '[Context: AAPL (STOCK)]\n\nwhat do you think?' },
      ],
      useTools: true,
      useRAG: true,
      mode: 'fast',
      platform: 'vask',
      locale: 'es',
      requestId: 'req-1',
    });
    expect(JSON.stringify(body)).not.toContain('null');
  });

  it('carries the optional fields when present and sends the hidden text', () => {
    const { body } = buildChatRequest({
      ...base,
      llmContent: 'hidden prompt',
      conversationId: 'c-9',
      persona: 'analyst',
      forceAgent: 'sec',
      attachmentIds: ['d1'],
      mode: 'deep',
    });
    expect(body).toMatchObject({ conversationId: 'c-9', persona: 'analyst', forceAgent: 'sec', attachmentIds: ['d1'], mode: 'deep' });
    expect((body.messages as Array<{ content: string }>).at(-1)?.content).toBe(
      '[Context: AAPL (STOCK)]\n\nhidden prompt\n\n[Persona: analyst — bullets densos, sources visibles, valuation-first]',
    );
  });

  it('sends a Deep Search question alone to the deep-research endpoint in the interface language', () => {
    expect(buildChatRequest({ ...base, useSearch: true, conversationId: 'c-1', attachmentIds: ['d1'] })).toEqual({
      path: '/chat/deep-research',
      body: { query: '[Context: AAPL (STOCK)]\n\nwhat do you think?', locale: 'en', requestId: 'req-1' },
    });
  });
});
