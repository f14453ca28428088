import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ChatRequest } from '../protocol/requestBody';
import type { StreamEvent } from '../protocol/types';
import type { ChatState } from './chatStore';
import type { ChatTransport, StreamHandlers } from './chatTransport';

interface OpenedStream {
  request: ChatRequest;
  requestId: string;
  handlers: StreamHandlers;
  assertScope: () => void;
  controller: AbortController;
}

function fakeTransport() {
  const streams: OpenedStream[] = [];
  let conversationCounter = 0;
  const transport = {
    createConversation: vi.fn(async () => `conv-${++conversationCounter}`),
    listConversations: vi.fn(async () => ({ conversations: [] as unknown[] })),
    fetchConversation: vi.fn(async (id: string): Promise<unknown> => ({ id, title: 'Old', messages: [] })),
    deleteConversation: vi.fn(async () => {}),
    openStream: vi.fn((request: ChatRequest, requestId: string, handlers: StreamHandlers, assertScope: () => void) => {
      const controller = new AbortController();
      streams.push({ request, requestId, handlers, assertScope, controller });
      return controller;
    }),
  } satisfies ChatTransport;
  return { transport, streams };
}

/** A fresh store module (it reads storage when it loads) wired to a fake transport. */
async function loadStore() {
  // Module loading needs the real clock; saves then run on the test's own clock.
  vi.useRealTimers();
  vi.resetModules();
  const { setChatTransport } = await import('./chatTransport');
  const store = await import('./chatStore');
  vi.useFakeTimers();
  const fake = fakeTransport();
  setChatTransport(fake.transport);
  return { ...store, ...fake };
}

const text = (data: string): StreamEvent => ({ type: 'text', data });
const done = (record: Record<string, unknown> = {}): StreamEvent => ({ type: 'done', data: JSON.stringify({ done: true, ...record }) });
const flush = () => vi.advanceTimersByTimeAsync(0);

// The first load compiles the module graph; later loads only re-run it.
beforeAll(async () => {
  await import('./chatStore');
}, 60_000);

beforeEach(() => {
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

afterEach(() => {
  vi.clearAllTimers();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('sending a question', () => {
  it('shows the question at once, creates the conversation first, then streams with one request id', async () => {
    const { useChatStore, streams, transport } = await loadStore();
    const sending = useChatStore.getState().sendMessage('  How is AAPL?  ');
    const tab = useChatStore.getState().activeTab();
    expect(tab.messages.map((m) => [m.role, m.content, m.isStreaming ?? false])).toEqual([
      ['user', 'How is AAPL?', false],
      ['assistant', '', true],
    ]);
    expect(tab).toMatchObject({ isStreaming: true, title: 'How is AAPL?' });
    await sending;

    expect(transport.createConversation).toHaveBeenCalledTimes(1);
    const [stream] = streams;
    expect(stream?.request.body).toMatchObject({ conversationId: 'conv-1', requestId: stream?.requestId });
    expect(useChatStore.getState().activeTab().messages[0]?.requestId).toBe(stream?.requestId);
  });

  it('sends a widget action with its label shown and its hidden prompt sent', async () => {
    const { useChatStore, streams } = await loadStore();
    await useChatStore.getState().sendMessage('Run earnings review', 'Earnings review', 'Analyze AAPL earnings: EPS, guidance, revisions.');
    const tab = useChatStore.getState().activeTab();
    expect(tab.title).toBe('Earnings review');
    expect(tab.messages[0]).toMatchObject({ displayLabel: 'Earnings review', llmContent: 'Analyze AAPL earnings: EPS, guidance, revisions.' });
    const messages = streams[0]?.request.body.messages as Array<{ content: string }>;
    expect(messages.at(-1)?.content).toBe('Analyze AAPL earnings: EPS, guidance, revisions.');
  });

  it('refuses a blank question and a second question while one streams', async () => {
    const { useChatStore, streams } = await loadStore();
    await useChatStore.getState().sendMessage('   ');
    expect(useChatStore.getState().activeTab().messages).toHaveLength(0);
    const first = useChatStore.getState().sendMessage('one');
    await useChatStore.getState().sendMessage('two');
    await first;
    expect(streams).toHaveLength(1);
    expect(useChatStore.getState().activeTab().messages).toHaveLength(2);
  });

  it('still asks when the conversation cannot be created', async () => {
    const { useChatStore, streams, transport } = await loadStore();
    transport.createConversation.mockRejectedValueOnce(new Error('down'));
    await useChatStore.getState().sendMessage('hello');
    expect(streams).toHaveLength(1);
    expect(streams[0]?.request.body.conversationId).toBeUndefined();
  });

  it('fails the question at once, without a stream, when the server cannot be reached at all', async () => {
    const { NetworkFailureError } = await import('../../foundation/api/errors');
    const { useChatStore, streams, transport } = await loadStore();
    transport.createConversation.mockRejectedValueOnce(new NetworkFailureError(new TypeError('Failed to fetch')));
    await useChatStore.getState().sendMessage('hello');
    expect(streams).toHaveLength(0);
    const tab = useChatStore.getState().activeTab();
    expect(tab.isStreaming).toBe(false);
    expect(tab.messages.map((m) => [m.role, m.content, m.outcome])).toEqual([
      ['user', 'hello', undefined],
      ['assistant', '', 'failed'],
    ]);
  });

  it('gives each new tab its own conversation', async () => {
    const { useChatStore, transport } = await loadStore();
    const a = useChatStore.getState().sendMessage('first tab');
    useChatStore.getState().newTab();
    const b = useChatStore.getState().sendMessage('second tab');
    await Promise.all([a, b]);
    expect(transport.createConversation).toHaveBeenCalledTimes(2);
    expect(useChatStore.getState().tabs.map((t) => t.conversationId)).toEqual(['conv-1', 'conv-2']);
  });
});

describe('streams per tab', () => {
  it('lets two tabs stream at once, each writing only to its own tab', async () => {
    const { useChatStore, streams } = await loadStore();
    useChatStore.getState().newTab();
    const [first, second] = useChatStore.getState().tabs.map((t) => t.id);
    useChatStore.getState().switchTab(first!);
    await useChatStore.getState().sendMessage('about A');
    useChatStore.getState().switchTab(second!);
    await useChatStore.getState().sendMessage('about B');
    const [streamA, streamB] = streams;
    streamB?.handlers.onEvent(text('B says'));
    streamA?.handlers.onEvent(text('A says'));
    streamA?.handlers.onEvent(done());
    streamB?.handlers.onEvent(text(' more'));
    const [tabA, tabB] = useChatStore.getState().tabs;
    expect(tabA?.messages.at(-1)).toMatchObject({ content: 'A says', isStreaming: false });
    expect(tabB?.messages.at(-1)).toMatchObject({ content: 'B says more', isStreaming: true });
    expect([tabA?.isStreaming, tabB?.isStreaming]).toEqual([false, true]);
  });

  it('stops with the partial answer kept and ignores what arrives afterwards', async () => {
    const { useChatStore, streams } = await loadStore();
    await useChatStore.getState().sendMessage('long one');
    streams[0]?.handlers.onEvent({ type: 'tool_step', data: JSON.stringify({ tool: 'get_news', status: 'running' }) });
    streams[0]?.handlers.onEvent(text('Partial'));
    useChatStore.getState().stopStreaming();
    streams[0]?.handlers.onEvent(text(' late'));
    const tab = useChatStore.getState().activeTab();
    expect(streams[0]?.controller.signal.aborted).toBe(true);
    expect(tab.isStreaming).toBe(false);
    expect(tab.messages.at(-1)).toMatchObject({ content: 'Partial', outcome: 'stopped', isStreaming: false });
    expect(tab.messages.at(-1)?.toolSteps?.[0]?.status).toBe('interrupted');
    expect(() => streams[0]?.assertScope()).toThrow();
  });

  it('starting a new tab stops the active stream and keeps its partial answer', async () => {
    const { useChatStore, streams } = await loadStore();
    await useChatStore.getState().sendMessage('q');
    streams[0]?.handlers.onEvent(text('so far'));
    useChatStore.getState().newTab();
    const [old] = useChatStore.getState().tabs;
    expect(old).toMatchObject({ isStreaming: false });
    expect(old?.messages.at(-1)?.content).toBe('so far');
  });

  it.each<[string, (store: Awaited<ReturnType<typeof loadStore>>) => void, string]>([
    ['the completion record', ({ streams }) => streams[0]?.handlers.onEvent(done()), 'completed'],
    ['a session change', ({ useChatStore }) => useChatStore.getState().endAllStreams(), 'interrupted'],
  ])('leaves no step running once %s ends the answer', async (_name, end, closedAs) => {
    const loaded = await loadStore();
    await loaded.useChatStore.getState().sendMessage('q');
    loaded.streams[0]?.handlers.onEvent({ type: 'tool_step', data: JSON.stringify({ tool: 'get_news', status: 'running' }) });
    loaded.streams[0]?.handlers.onEvent(text('Answer'));
    end(loaded);
    const tab = loaded.useChatStore.getState().activeTab();
    expect(tab.isStreaming).toBe(false);
    expect(tab.messages.at(-1)?.toolSteps?.map((s) => s.status)).toEqual([closedAs]);
  });

  it('marks an answer that ends without its completion record as interrupted', async () => {
    const { useChatStore, streams } = await loadStore();
    await useChatStore.getState().sendMessage('q');
    streams[0]?.handlers.onEvent(text('half'));
    streams[0]?.handlers.onEnd();
    expect(useChatStore.getState().activeTab().messages.at(-1)).toMatchObject({ content: 'half', outcome: 'interrupted' });
  });
});

describe('failures and retry', () => {
  it('fails an answer without text, keeps it out of the next history, and retries with label and hidden prompt', async () => {
    const { useChatStore, streams } = await loadStore();
    await useChatStore.getState().sendMessage('Run review', 'Review', 'Hidden review prompt');
    streams[0]?.handlers.onError(Object.assign(new Error('Network or server error. Try again.'), { status: 503 }));
    const failed = useChatStore.getState().activeTab().messages.at(-1);
    expect(failed).toMatchObject({ outcome: 'failed', failureReason: 'failed', content: '', isStreaming: false });

    useChatStore.getState().retryMessage();
    await flush();
    const tab = useChatStore.getState().activeTab();
    expect(tab.messages.map((m) => m.role)).toEqual(['user', 'assistant']);
    expect(tab.messages[0]).toMatchObject({ content: 'Run review', displayLabel: 'Review', llmContent: 'Hidden review prompt' });
    expect((streams[1]?.request.body.messages as Array<{ content: string }>).map((m) => m.content)).toEqual(['Hidden review prompt']);
    // The server recognises the retried question and stores it only once.
    expect(streams[1]?.requestId).toBe(streams[0]?.requestId);
    expect(streams[1]?.request.body.requestId).toBe(streams[0]?.requestId);
  });

  it('never sends a failed answer back to the model', async () => {
    const { useChatStore, streams } = await loadStore();
    await useChatStore.getState().sendMessage('first');
    streams[0]?.handlers.onError(new Error('boom'));
    await useChatStore.getState().sendMessage('second');
    expect(streams[1]?.request.body.messages).toEqual([
      { role: 'user', content: 'first' },
      { role: 'user', content: 'second' },
    ]);
  });

  it('uses the Deep Search length text for a refused long Deep Search question', async () => {
    const { useChatStore, streams } = await loadStore();
    useChatStore.getState().setUseSearch(true);
    await useChatStore.getState().sendMessage('x'.repeat(2500));
    expect(streams[0]?.request.path).toBe('/chat/deep-research');
    streams[0]?.handlers.onError(Object.assign(new Error('x'), { status: 400, code: 'PROMPT_TOO_LONG' }));
    expect(useChatStore.getState().activeTab().messages.at(-1)).toMatchObject({ outcome: 'failed', failureReason: 'deep-too-long' });
  });
});

describe('tabs', () => {
  it.each<[string, number, number, number, string]>([
    ['closing the only tab leaves a fresh one', 1, 0, 0, 'fresh'],
    ['closing the active second of three activates the former third', 3, 1, 1, 'third'],
    ['closing the active last tab activates the new last', 3, 2, 2, 'second'],
  ])('%s', async (_name, count, activeIndex, closeIndex, expected) => {
    const { useChatStore } = await loadStore();
    const names = ['first', 'second', 'third'];
    for (let i = 1; i < count; i++) useChatStore.getState().newTab();
    const ids = useChatStore.getState().tabs.map((t) => t.id);
    const byId = new Map(ids.map((id, i) => [id, names[i]]));
    useChatStore.getState().switchTab(ids[activeIndex]!);
    useChatStore.getState().closeTab(ids[closeIndex]!);
    const state = useChatStore.getState();
    expect(state.tabs.length).toBe(Math.max(1, count - 1));
    expect(byId.get(state.activeTabId) ?? 'fresh').toBe(expected);
  });

  it('keeps context assets unique by symbol', async () => {
    const { useChatStore } = await loadStore();
    const { addContext, removeContext } = useChatStore.getState();
    addContext({ symbol: 'AAPL', type: 'STOCK', name: 'AAPL' });
    addContext({ symbol: 'AAPL', type: 'STOCK', name: 'Apple' });
    addContext({ symbol: 'BTC-USD', type: 'CRYPTO', name: 'BTC-USD' });
    removeContext('BTC-USD');
    expect(useChatStore.getState().activeTab().currentContext).toEqual([{ symbol: 'AAPL', type: 'STOCK', name: 'AAPL' }]);
  });

  it('opens a history conversation once and switches to it the second time', async () => {
    const { useChatStore, transport } = await loadStore();
    transport.fetchConversation.mockResolvedValue({
      id: 'c-7',
      title: '',
      messages: [
        { id: 's', role: 'SYSTEM', content: 'sys', createdAt: '2026-01-01T00:00:00.000Z' },
        { id: 'u', role: 'USER', content: 'What moved the market today?', createdAt: '2026-01-01T00:00:00.000Z' },
        { id: 'a', role: 'ASSISTANT', content: 'Rates.', createdAt: '2026-01-01T00:00:01.000Z' },
      ],
    });
    await useChatStore.getState().loadConversation('c-7');
    useChatStore.getState().newTab();
    await useChatStore.getState().loadConversation('c-7');
    const state = useChatStore.getState();
    const opened = state.tabs.filter((t) => t.conversationId === 'c-7');
    expect(opened).toHaveLength(1);
    expect(state.activeTabId).toBe(opened[0]?.id);
    expect(opened[0]?.title).toBe('What moved the market today?');
    expect(opened[0]?.messages.map((m) => m.role)).toEqual(['user', 'assistant']);
  });
});

describe('opening a stored conversation', () => {
  const stored = {
    id: 'c-9',
    title: 'NVDA today',
    messages: [
      { id: 'u', role: 'USER', content: "What's NVDA doing?", createdAt: '2026-01-01T00:00:00.000Z', chartData: null },
      {
        id: 'a',
        role: 'ASSISTANT',
        content: 'NVDA is up 1.2%.\n\n---\n*Informational purposes only — not investment advice.*',
        createdAt: '2026-01-01T00:00:01.000Z',
        chartData: null,
        toolSteps: [
          { tool: 'get_realtime_price', status: 'completed', toolCallId: 'c1', output_preview: '{"price":1}' },
          { tool: 'get_news', status: 'running' },
          { status: 'completed' },
        ],
        sources: [{ url: 'http://127.0.0.1:1/stocks/quote/NVDA', title: 'NVDA quote', publisher: 'Vask Markets' }, { title: 'no url' }],
        metadata: { confidence: 'HIGH', followUpSuggestions: ['Compare NVDA with AMD'] },
        cta: { action: 'open_asset', label: 'Open NVDA', labelEs: 'Abrir NVDA', symbol: 'NVDA' },
        suggestions: ['Chart NVDA over 6 months', 7],
        disclaimer: 'Informational purposes only — not investment advice.',
      },
    ],
  };

  it('restores every part of its answers into the untouched New Chat tab', async () => {
    const { useChatStore, transport } = await loadStore();
    transport.fetchConversation.mockResolvedValue(stored);
    const spare = useChatStore.getState().activeTab();
    await useChatStore.getState().loadConversation('c-9');
    const state = useChatStore.getState();
    expect(state.tabs).toHaveLength(1);
    const tab = state.activeTab();
    expect([tab.id, tab.conversationId, tab.title]).toEqual([spare.id, 'c-9', 'NVDA today']);
    expect(tab.suggestions).toEqual(['Chart NVDA over 6 months']);
    const answer = tab.messages[1];
    expect(answer).toMatchObject({
      role: 'assistant',
      content: 'NVDA is up 1.2%.',
      sources: [{ url: 'http://127.0.0.1:1/stocks/quote/NVDA', title: 'NVDA quote', publisher: 'Vask Markets' }],
      metadata: { confidence: 'HIGH', followUpSuggestions: ['Compare NVDA with AMD'] },
      cta: { action: 'open_asset', label: 'Open NVDA', labelEs: 'Abrir NVDA', symbol: 'NVDA' },
      disclaimer: 'Informational purposes only — not investment advice.',
    });
    expect(answer?.toolSteps?.map((s) => [s.tool, s.status])).toEqual([
      ['get_realtime_price', 'completed'],
      ['get_news', 'interrupted'],
    ]);
    expect(tab.messages[0]).not.toHaveProperty('sources');
  });

  it.each([
    ['a tab with a question', (s: ChatState) => s.sendMessage('How is AAPL?')],
    ['a tab with a draft', (s: ChatState) => s.setDraft(s.activeTabId, 'half a question')],
  ])('keeps %s and opens the conversation beside it', async (_case, touch) => {
    const { useChatStore, transport } = await loadStore();
    transport.fetchConversation.mockResolvedValue(stored);
    await touch(useChatStore.getState());
    const before = useChatStore.getState().activeTab();
    useChatStore.getState().stopStreaming();
    await useChatStore.getState().loadConversation('c-9');
    const state = useChatStore.getState();
    expect(state.tabs).toHaveLength(2);
    expect(state.tabs[0]?.id).toBe(before.id);
    expect(state.activeTab().conversationId).toBe('c-9');
  });
});

describe('saving and restoring', () => {
  it('saves half a second after a change, not while streaming, and restores after a restart', async () => {
    const { useChatStore, streams } = await loadStore();
    useChatStore.getState().addContext({ symbol: 'AAPL', type: 'STOCK', name: 'AAPL' });
    await vi.advanceTimersByTimeAsync(500);
    const beforeQuestion = localStorage.getItem('vask:chatTabs');
    expect(JSON.parse(beforeQuestion ?? '[]')[0].currentContext).toEqual([{ symbol: 'AAPL', type: 'STOCK', name: 'AAPL' }]);

    await useChatStore.getState().sendMessage('what do you think?');
    streams[0]?.handlers.onEvent(text('Apple looks fine.'));
    await vi.advanceTimersByTimeAsync(2_000);
    expect(localStorage.getItem('vask:chatTabs')).toBe(beforeQuestion);

    streams[0]?.handlers.onEvent(done({ messageId: 'srv-1' }));
    await vi.advanceTimersByTimeAsync(500);
    const activeId = useChatStore.getState().activeTabId;

    const restored = await loadStore();
    const tab = restored.useChatStore.getState().activeTab();
    expect(tab.id).toBe(activeId);
    expect(tab.messages.map((m) => [m.role, m.content, m.isStreaming])).toEqual([
      ['user', 'what do you think?', undefined],
      ['assistant', 'Apple looks fine.', undefined],
    ]);
    expect(tab.conversationId).toBe('conv-1');
  });

  it.each([
    ['not JSON', '{oops'],
    ['not a list', '{"id":"x"}'],
    ['an empty list', '[]'],
    ['tabs without ids', '[{"title":"x"}]'],
  ])('starts with one fresh tab when the saved value is %s', async (_name, saved) => {
    localStorage.setItem('vask:chatTabs', saved);
    const { useChatStore } = await loadStore();
    const { tabs } = useChatStore.getState();
    expect(tabs).toHaveLength(1);
    expect(tabs[0]?.messages).toEqual([]);
  });

  it('does not save a failed answer that got nothing', async () => {
    const { useChatStore, streams } = await loadStore();
    await useChatStore.getState().sendMessage('q');
    streams[0]?.handlers.onError(new Error('down'));
    await vi.advanceTimersByTimeAsync(500);
    expect(JSON.parse(localStorage.getItem('vask:chatTabs') ?? '[]')[0].messages.map((m: { role: string }) => m.role)).toEqual(['user']);
  });

  it('keeps working in memory when storage throws', async () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('quota');
    });
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    const { useChatStore } = await loadStore();
    useChatStore.getState().addContext({ symbol: 'AAPL', type: 'STOCK', name: 'AAPL' });
    await vi.advanceTimersByTimeAsync(500);
    expect(useChatStore.getState().activeTab().currentContext).toHaveLength(1);
  });
});

describe('account changes', () => {
  it('resets on sign-out and writes nothing back', async () => {
    const { useChatStore, resetChatForSignOut, streams } = await loadStore();
    await useChatStore.getState().sendMessage('private question');
    localStorage.removeItem('vask:chatTabs');
    resetChatForSignOut();
    await vi.advanceTimersByTimeAsync(1_000);
    expect(streams[0]?.controller.signal.aborted).toBe(true);
    expect(useChatStore.getState().tabs).toHaveLength(1);
    expect(useChatStore.getState().activeTab().messages).toEqual([]);
    expect(localStorage.getItem('vask:chatTabs')).toBeNull();
  });

  it("drops the previous account's tabs when another account signs in without a sign-out", async () => {
    const first = await loadStore();
    first.useChatStore.getState().bindAccount('user-a');
    await first.useChatStore.getState().sendMessage('secret of A');
    first.streams[0]?.handlers.onEvent(text('answer for A'));
    first.streams[0]?.handlers.onEvent(done());
    await vi.advanceTimersByTimeAsync(500);

    const second = await loadStore();
    expect(second.useChatStore.getState().activeTab().messages).toHaveLength(2);
    second.useChatStore.getState().bindAccount('user-b');
    expect(second.useChatStore.getState().activeTab().messages).toEqual([]);
    expect(localStorage.getItem('vask:chatTabs')).not.toContain('secret of A');

    const third = await loadStore();
    third.useChatStore.getState().bindAccount('user-b');
    expect(third.useChatStore.getState().activeTab().messages).toEqual([]);
  });
});
