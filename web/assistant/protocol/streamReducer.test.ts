import { describe, expect, it } from 'vitest';
import type { ChatMessage, ChatTab } from '../store/chatTypes';
import { freshTab } from '../store/tabFactory';
import { mapChatFrame } from './frameMapper';
import { applyStreamEvent, endAnswer, failAnswer, type ReduceContext } from './streamReducer';
import type { StreamEvent } from './types';

const ctx: ReduceContext = {
  now: 5_000,
  fallbackTemplates: ['Create a price alert for {symbol}', 'Add {symbol} to my watchlist', 'Compare {symbol} with its closest peers'],
};

function streamingTab(overrides: Partial<ChatTab> = {}, answer: Partial<ChatMessage> = {}): ChatTab {
  return freshTab({
    isStreaming: true,
    streamId: 's1',
    streamStartedAt: 1_000,
    lastEventAt: 1_000,
    messages: [
      { id: 'u1', role: 'user', content: 'How is Apple?', timestamp: 1_000 },
      { id: 'a1', role: 'assistant', content: '', timestamp: 1_000, isStreaming: true, toolSteps: [], ...answer },
    ],
    ...overrides,
  });
}

/** Feeds wire payloads through the mapper and the reducer, as the store does. */
function feed(tab: ChatTab, ...payloads: Array<Record<string, unknown> | StreamEvent>): ChatTab {
  let current = tab;
  for (const payload of payloads) {
    const isEvent = typeof payload.data === 'string' && typeof payload.type === 'string';
    const events = isEvent ? [payload as StreamEvent] : mapChatFrame(payload as Record<string, unknown>);
    for (const event of events) current = applyStreamEvent(current, event, ctx).tab;
  }
  return current;
}

const answerOf = (tab: ChatTab) => tab.messages[tab.messages.length - 1]!;

describe('answer text', () => {
  it('appends pieces and stamps the last event time', () => {
    const tab = feed(streamingTab(), { content: 'Apple ' }, { content: 'is up.' });
    expect(answerOf(tab).content).toBe('Apple is up.');
    expect(tab.lastEventAt).toBe(5_000);
  });

  it('drops the server failure sentence after real content but keeps ordinary phrases', () => {
    const tab = feed(
      streamingTab(),
      { content: 'Real content. ' },
      { content: 'I hit a technical problem processing that request. Please try again.' },
      { content: 'Returns are not a function of luck.' },
    );
    expect(answerOf(tab).content).toBe('Real content. Returns are not a function of luck.');
  });

  it('ignores events when the last message is not an answer', () => {
    const tab = freshTab({ messages: [{ id: 'u', role: 'user', content: 'q', timestamp: 1 }] });
    expect(feed(tab, { content: 'x' })).toBe(tab);
  });
});

describe('tool steps', () => {
  it('updates a step in place, keeping earlier arguments and output', () => {
    const tab = feed(
      streamingTab(),
      { toolStep: { tool: 'get_realtime_price', displayName: 'Price', status: 'running', args: { symbol: 'AAPL' } } },
      { toolStep: { tool: 'get_realtime_price', displayName: 'Price', status: 'completed' } },
    );
    expect(answerOf(tab).toolSteps).toEqual([{ tool: 'get_realtime_price', displayName: 'Price', status: 'completed', args: { symbol: 'AAPL' } }]);
  });

  it('keeps two calls of one tool apart by their call ids', () => {
    const tab = feed(
      streamingTab(),
      { toolStep: { tool: 'get_realtime_price', displayName: 'Price', status: 'running', toolCallId: 'c1', args: { symbol: 'AAPL' } } },
      { toolStep: { tool: 'get_realtime_price', displayName: 'Price', status: 'running', toolCallId: 'c2', args: { symbol: 'MSFT' } } },
      { toolStep: { tool: 'get_realtime_price', displayName: 'Price', status: 'completed', toolCallId: 'c1' } },
    );
    expect(answerOf(tab).toolSteps?.map((s) => [s.toolCallId, s.status, s.args?.symbol])).toEqual([
      ['c1', 'completed', 'AAPL'],
      ['c2', 'running', 'MSFT'],
    ]);
  });

  it('reports non-synthetic steps for the activity feed only', () => {
    const tab = streamingTab();
    const shown = applyStreamEvent(tab, { type: 'tool_step', data: JSON.stringify({ tool: 'get_news', status: 'running' }) }, ctx);
    const hidden = applyStreamEvent(tab, { type: 'tool_step', data: JSON.stringify({ tool: 'route', synthetic: true }) }, ctx);
    expect(shown.activityStep?.tool).toBe('get_news');
    expect(hidden.activityStep).toBeUndefined();
    expect(answerOf(hidden.tab).toolSteps).toHaveLength(1);
  });
});

describe('parts of the answer', () => {
  it.each<[string, Array<Record<string, unknown>>, Partial<ChatMessage>]>([
    [
      'sources are appended once per url, http(s) only',
      [
        { type: 'sources', items: [{ url: 'https://a.com', title: 'A' }, { url: 'javascript:alert(1)' }, { title: 'no url' }] },
        { type: 'sources', items: [{ url: 'https://a.com' }, { url: 'http://b.com', publisher: 'Vask Newswire', publishedAt: '2026-03-11T12:31:00.000Z' }] },
        { type: 'sources', items: [{ url: 'http://c.com', publisher: '  ', publishedAt: 7 }] },
        { type: 'sources', items: [] },
      ],
      {
        sources: [
          { url: 'https://a.com', title: 'A' },
          { url: 'http://b.com', publisher: 'Vask Newswire', publishedAt: '2026-03-11T12:31:00.000Z' },
          { url: 'http://c.com' },
        ],
      },
    ],
    [
      'the disclaimer is cleaned and its footer cut from the answer',
      [{ content: 'Body.\n\n---\n*Informational purposes only — not advice.*' }, { type: 'disclaimer', text: '--- *Informational purposes only.*' }],
      { content: 'Body.', disclaimer: 'Informational purposes only.' },
    ],
    ['an empty disclaimer is ignored', [{ type: 'disclaimer', text: '***' }], { disclaimer: undefined }],
    ['metadata replaces the record', [{ structuredMetadata: { confidence: 'LOW' } }, { structuredMetadata: { confidence: 0.9 } }], { metadata: { confidence: 0.9 } }],
    ['a valid call to action', [{ type: 'cta', cta: { action: 'open_asset', label: 'Open', symbol: 'AAPL' } }], { cta: { action: 'open_asset', label: 'Open', symbol: 'AAPL' } }],
    ['an unknown action is discarded', [{ type: 'cta', action: 'delete_all', label: 'x' }], { cta: undefined }],
    ['chart data', [{ chartData: { series: [1, 2] } }], { chartData: { series: [1, 2] } }],
  ])('%s', (_name, payloads, expected) => {
    const answer = answerOf(feed(streamingTab(), ...payloads));
    for (const [key, value] of Object.entries(expected)) expect(answer[key as keyof ChatMessage]).toEqual(value);
  });

  it('sets suggestions on the answer and the tab; an empty list clears only the tab', () => {
    const withChips = feed(streamingTab(), { type: 'suggestions', items: ['One', 2, 'Two'] });
    expect(answerOf(withChips).suggestions).toEqual(['One', 'Two']);
    expect(withChips.suggestions).toEqual(['One', 'Two']);
    const cleared = feed(withChips, { type: 'suggestions', items: [] });
    expect(cleared.suggestions).toEqual([]);
    expect(answerOf(cleared).suggestions).toEqual(['One', 'Two']);
  });

  it('refreshes the keep-alive time only while streaming', () => {
    const processing = { type: 'processing', data: '{}' };
    expect(feed(streamingTab(), processing).lastEventAt).toBe(5_000);
    expect(feed(streamingTab({ isStreaming: false }), processing).lastEventAt).toBe(1_000);
  });
});

describe('completion', () => {
  it('takes the server id, keeps the local one as display key, and leaves streaming', () => {
    const tab = feed(streamingTab(), { content: 'Done', done: true, messageId: 'srv-1', suggestions: ['Next?'] });
    expect(answerOf(tab)).toMatchObject({ id: 'srv-1', clientId: 'a1', content: 'Done', isStreaming: false, suggestions: ['Next?'] });
    expect(answerOf(tab).outcome).toBeUndefined();
    expect(tab).toMatchObject({ isStreaming: false, abortController: null, suggestions: ['Next?'] });
  });

  it.each<[string, string, Record<string, unknown>, string]>([
    ['full content replaces the streamed text', 'partial', { done: true, fullContent: 'The whole answer.' }, 'The whole answer.'],
    [
      'full content carrying the failure sentence is ignored',
      'Good streamed answer',
      { done: true, fullContent: 'I hit a technical problem processing that request.' },
      'Good streamed answer',
    ],
    [
      'trailing failure text is scrubbed',
      'Apple rose two percent today.\n\nI hit a technical problem processing that request.',
      { done: true },
      'Apple rose two percent today.',
    ],
  ])('%s', (_name, streamed, record, expected) => {
    expect(answerOf(feed(streamingTab({}, { content: streamed }), record)).content).toBe(expected);
  });

  it('cuts the disclaimer footer from the full content when a disclaimer arrived', () => {
    const tab = feed(
      streamingTab({}, { disclaimer: 'Not advice.' }),
      { done: true, fullContent: 'Answer.\n\n---\n*Informational purposes only.*' },
    );
    expect(answerOf(tab).content).toBe('Answer.');
  });

  it.each<[string, Partial<ChatTab>, Record<string, unknown>, string[] | undefined]>([
    ['made for the first answer about the context asset', {}, { done: true }, ['Create a price alert for AAPL', 'Add AAPL to my watchlist', 'Compare AAPL with its closest peers']],
    ['not made when the record brought some', {}, { done: true, suggestions: ['Mine'] }, ['Mine']],
    ['an empty record list still gets them', {}, { done: true, suggestions: [] }, ['Create a price alert for AAPL', 'Add AAPL to my watchlist', 'Compare AAPL with its closest peers']],
    ['not made when the tab already has chips', { suggestions: ['Earlier'] }, { done: true }, undefined],
  ])('fallback suggestions: %s', (_name, overrides, record, expected) => {
    const tab = feed(streamingTab({ currentContext: [{ symbol: 'AAPL', type: 'STOCK' }], ...overrides }, { content: 'x' }), record);
    expect(answerOf(tab).suggestions).toEqual(expected);
  });

  it('marks an answer whose record carries an error as interrupted and closes its running steps', () => {
    const tab = feed(
      streamingTab(),
      { toolStep: { tool: 'get_news', status: 'running' } },
      { content: 'Partial' },
      { done: true, error: 'upstream' },
    );
    expect(answerOf(tab)).toMatchObject({ outcome: 'interrupted', content: 'Partial', isStreaming: false });
    expect(answerOf(tab).toolSteps?.[0]?.status).toBe('interrupted');
  });

  it('marks an empty answer whose record carries an error as failed', () => {
    expect(answerOf(feed(streamingTab(), { done: true, error: { code: 'X' } }))).toMatchObject({ outcome: 'failed', failureReason: 'failed' });
  });
});

describe('no step outlives its answer', () => {
  // One step still running, one finished and one failed when the answer ends.
  const steps = [
    { toolStep: { tool: 'get_news', displayName: 'News', status: 'running' } },
    { toolStep: { tool: 'get_realtime_price', displayName: 'Price', status: 'completed' } },
    { toolStep: { tool: 'get_filings', displayName: 'Filings', status: 'failed' } },
  ];
  const doneEvent = (record: Record<string, unknown>): StreamEvent => ({ type: 'done', data: JSON.stringify(record) });

  it.each<[string, (tab: ChatTab) => ChatTab, string]>([
    ['a completion record', (t) => feed(t, { done: true, messageId: 'srv-1' }), 'completed'],
    ['a bare completion ([DONE])', (t) => feed(t, doneEvent({})), 'completed'],
    ['a completion carrying the last piece', (t) => feed(t, { content: ' end', done: true }), 'completed'],
    ['a completion record with an error', (t) => feed(t, { done: true, error: 'upstream' }), 'interrupted'],
    ['the stream just ending', (t) => endAnswer(t, 'ended'), 'interrupted'],
    ['the user stopping', (t) => endAnswer(t, 'stopped'), 'interrupted'],
    ['a transport error', (t) => failAnswer(t, 'failed'), 'interrupted'],
  ])('%s closes the running step and leaves the others', (_name, end, closedAs) => {
    const tab = end(feed(streamingTab(), ...steps, { content: 'Answer' }));
    expect(answerOf(tab).isStreaming).toBe(false);
    expect(answerOf(tab).toolSteps?.map((s) => [s.displayName, s.status])).toEqual([
      ['News', closedAs],
      ['Price', 'completed'],
      ['Filings', 'failed'],
    ]);
  });
});

describe('ending without completion', () => {
  const running = { toolStep: { tool: 'get_news', status: 'running' } };

  it.each<[string, (tab: ChatTab) => ChatTab, Partial<ChatMessage>]>([
    ['the stream just ends', (t) => endAnswer(t, 'ended'), { outcome: 'interrupted', content: 'Part' }],
    ['the user stops', (t) => endAnswer(t, 'stopped'), { outcome: 'stopped', content: 'Part' }],
    ['an error after text keeps the text', (t) => failAnswer(t, 'failed'), { outcome: 'interrupted', content: 'Part' }],
  ])('%s', (_name, end, expected) => {
    const tab = end(feed(streamingTab(), running, { content: 'Part' }));
    expect(answerOf(tab)).toMatchObject({ ...expected, isStreaming: false });
    expect(answerOf(tab).toolSteps?.[0]?.status).toBe('interrupted');
    expect(tab.isStreaming).toBe(false);
  });

  it('an error before any text fails the answer with its reason', () => {
    const tab = failAnswer(streamingTab({ streamDeepSearch: true }), 'deep-too-long');
    expect(answerOf(tab)).toMatchObject({ outcome: 'failed', failureReason: 'deep-too-long', content: '' });
  });

  it('ending a tab that already finished changes nothing', () => {
    const done = feed(streamingTab(), { content: 'x', done: true });
    expect(endAnswer(done, 'ended')).toBe(done);
  });
});
