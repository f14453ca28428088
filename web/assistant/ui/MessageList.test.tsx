import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useChatStore } from '../store/chatStore';
import type { ChatMessage, ChatTab } from '../store/chatTypes';
import { freshTab } from '../store/tabFactory';
import { setChatTransport, type ChatTransport } from '../store/chatTransport';
import { MessageList } from './MessageList';

const layout = vi.hoisted(() => ({ openAssetTab: vi.fn(), openPanel: vi.fn() }));
vi.mock('../../workspace', () => ({ useShellLayoutStore: { getState: () => layout } }));

const question: ChatMessage = { id: 'u1', role: 'user', content: 'How is AAPL?', timestamp: Date.UTC(2026, 0, 5, 14, 30) };

function answer(overrides: Partial<ChatMessage>): ChatMessage {
  return { id: 'a1', role: 'assistant', content: '', timestamp: Date.UTC(2026, 0, 5, 14, 31), ...overrides };
}

function showTab(messages: ChatMessage[], overrides: Partial<ChatTab> = {}): ChatTab {
  const tab = freshTab({ messages, ...overrides });
  useChatStore.setState({ tabs: [tab], activeTabId: tab.id, historyOpen: false });
  render(<MessageList tab={useChatStore.getState().activeTab()} />);
  return tab;
}

// jsdom lays nothing out: the list gets a window of 900 px, so every row of these short
// conversations is inside it and drawn.
const clientHeight = Object.getOwnPropertyDescriptor(HTMLElement.prototype, 'clientHeight');
beforeAll(() => {
  Object.defineProperty(HTMLElement.prototype, 'clientHeight', { configurable: true, get: () => 900 });
});
afterAll(() => {
  if (clientHeight) Object.defineProperty(HTMLElement.prototype, 'clientHeight', clientHeight);
});

const openStream = vi.fn<ChatTransport['openStream']>(() => new AbortController());

beforeEach(() => {
  openStream.mockClear();
  setChatTransport({
    createConversation: async () => 'conv-1',
    listConversations: async () => ({ conversations: [] }),
    fetchConversation: async () => null,
    deleteConversation: async () => {},
    openStream,
  });
});

afterEach(() => {
  cleanup();
  delete window.__VASK_INTERNALS__;
  vi.restoreAllMocks();
});

describe('answer states', () => {
  it('shows live progress and running steps while streaming, without footer actions', () => {
    const now = Date.now();
    showTab(
      [
        question,
        answer({
          isStreaming: true,
          toolSteps: [
            { tool: 'get_realtime_price', displayName: 'Price', status: 'running', args: { symbol: 'AAPL' } },
            { tool: 'route', status: 'completed', synthetic: true },
          ],
        }),
      ],
      { isStreaming: true, streamStartedAt: now, lastEventAt: now },
    );
    const progress = screen.getByRole('status');
    expect(progress.textContent).toContain('Pulling live price');
    expect(within(progress).getByText(/get_realtime_price/).closest('[data-status]')?.textContent).toBe('get_realtime_price(AAPL)→…');
    expect(screen.queryByText('route')).toBeNull();
    expect(screen.queryByRole('button', { name: 'Copy' })).toBeNull();
  });

  it('reveals streaming text progressively with its newest words fading in', () => {
    vi.useFakeTimers({ toFake: ['requestAnimationFrame', 'cancelAnimationFrame', 'performance', 'setTimeout', 'setInterval', 'Date'] });
    try {
      const now = Date.now();
      const content = 'Apple is trading higher today on strong services growth and buybacks.';
      showTab([question, answer({ isStreaming: true, content })], { isStreaming: true, streamStartedAt: now, lastEventAt: now });
      act(() => vi.advanceTimersByTime(50));
      const early = document.querySelector('.vask-answer')?.textContent ?? '';
      expect(early.length).toBeGreaterThan(0);
      expect(early.length).toBeLessThan(content.length);
      act(() => vi.advanceTimersByTime(3_000));
      expect(document.querySelector('.vask-answer')?.textContent).toBe(content);
      expect(document.querySelectorAll('.vask-fade-word').length).toBeGreaterThan(0);
    } finally {
      vi.useRealTimers();
    }
  });

  it('offers stop after a long silence even while steps still run', () => {
    const long = Date.now() - 50_000;
    showTab([question, answer({ isStreaming: true, toolSteps: [{ tool: 'get_news', status: 'running' }] })], {
      isStreaming: true,
      streamStartedAt: long,
      lastEventAt: long,
    });
    expect(screen.getByText('Taking longer than usual')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Stop generating' }));
    expect(useChatStore.getState().activeTab().isStreaming).toBe(false);
  });

  it('draws a finished answer: step summary, markdown, default disclaimer and copy', () => {
    showTab([
      question,
      answer({
        content: '## Summary\n\n| Metric | Value |\n|---|---|\n| P/E | 29 |\n\n```python\nprint(1)\n```\n\nUse `ttm` figures.',
        toolSteps: [
          { tool: 'get_realtime_price', status: 'completed', output_preview: '{"price":1}' },
          { tool: 'get_news', status: 'failed' },
        ],
        metadata: { confidence: 0.5, followUpSuggestions: ['What about MSFT?'] },
      }),
    ]);
    expect(screen.getByText(/Analyzed 1 source · 1 failed/)).toBeTruthy();
    expect(screen.getByRole('heading', { name: 'Summary' })).toBeTruthy();
    expect(screen.getByRole('table').parentElement?.className).toContain('overflow-x-auto');
    expect(document.querySelector('code[data-language="python"]')).not.toBeNull();
    expect(screen.getByText('ttm').tagName).toBe('CODE');
    expect(screen.getByText('Medium (50%)')).toBeTruthy();
    expect(screen.getByText('Informational purposes only — not investment advice.')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Copy' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'What about MSFT?' }));
    expect(useChatStore.getState().activeTab().messages.at(-2)?.content).toBe('What about MSFT?');
  });

  it('shows an interrupted answer with its text, closed steps and Retry', async () => {
    showTab([
      question,
      answer({ content: 'Partial analysis', outcome: 'interrupted', toolSteps: [{ tool: 'get_news', status: 'interrupted' }] }),
    ]);
    expect(screen.getByText('Partial analysis')).toBeTruthy();
    expect(screen.getByText('The answer was interrupted.')).toBeTruthy();
    expect(document.querySelector('.animate-spin')).toBeNull();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Retry' })));
    const messages = useChatStore.getState().activeTab().messages;
    expect(messages.map((m) => [m.role, m.content])).toEqual([
      ['user', 'How is AAPL?'],
      ['assistant', ''],
    ]);
  });

  it.each<[string, Partial<ChatMessage>, string]>([
    ['a failed answer', { outcome: 'failed', failureReason: 'failed' }, 'I hit a technical problem processing that request.'],
    ['a refused Deep Search question', { outcome: 'failed', failureReason: 'deep-too-long' }, 'Deep Research queries are limited to 2,000 characters.'],
    ['an answer that brought nothing', { outcome: 'interrupted' }, "Couldn't get a response"],
  ])('shows %s as an error line with Retry and no answer actions', (_name, overrides, text) => {
    showTab([question, answer(overrides)]);
    const line = screen.getByRole('alert');
    expect(line.textContent).toContain(text);
    expect(within(line).getByRole('button', { name: 'Retry' })).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Copy' })).toBeNull();
    expect(screen.queryByText(/not investment advice/)).toBeNull();
  });

  it('shows a stopped answer without Retry', () => {
    showTab([question, answer({ content: 'Half', outcome: 'stopped' })]);
    expect(screen.getByText('Stopped')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Retry' })).toBeNull();
  });
});

describe('call to action', () => {
  it.each<[string, Record<string, unknown>, keyof typeof layout, unknown[]]>([
    ['an asset panel', { action: 'open_asset', label: 'Open AAPL', symbol: 'AAPL' }, 'openAssetTab', [{ symbol: 'AAPL', type: 'STOCK', name: 'AAPL' }]],
    ['the portfolio', { action: 'open_portfolio', label: 'Open portfolio' }, 'openPanel', ['portfolio']],
    ['the dashboard', { action: 'open_markets', label: 'Open markets' }, 'openPanel', ['dashboard']],
  ])('opens %s through the layout store', async (_name, cta, operation, args) => {
    showTab([question, answer({ content: 'See the panel.', cta: cta as unknown as ChatMessage['cta'] })]);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: cta.label as string })));
    await vi.waitFor(() => expect(layout[operation]).toHaveBeenCalledWith(...args));
  });
});

describe('untrusted answers', () => {
  it('renders no active content and keeps only web links, opened through the shell', async () => {
    const invoke = vi.fn(async () => null);
    window.__VASK_INTERNALS__ = { invoke };
    const open = vi.spyOn(window, 'open').mockImplementation(() => null);
    showTab([
      question,
      answer({
        content:
          'Before <script>alert(1)</script> <iframe src="https://evil.example"></iframe>\n\n[bad](javascript:alert(1)) and [good](https://example.com/a) and <b>bold</b> via Finnhub.',
      }),
    ]);
    expect(document.querySelector('script, iframe, b')).toBeNull();
    expect(screen.getByText(/alert\(1\)/)).toBeTruthy();
    expect(screen.getByText('bad').closest('a')).toBeNull();
    expect(screen.getByText(/via market data/)).toBeTruthy();
    await act(async () => fireEvent.click(screen.getByText('good')));
    expect(invoke).toHaveBeenCalledWith('plugin:opener|open_url', { url: 'https://example.com/a' });
    expect(open).not.toHaveBeenCalled();
  });
});

describe('suggestion chips', () => {
  it('asks a chip by its digit only when no text field has focus', async () => {
    showTab([question, answer({ content: 'Done.' })], { suggestions: ['First idea', 'Second idea', 'Third idea'] });
    const field = document.createElement('textarea');
    document.body.appendChild(field);
    field.focus();
    fireEvent.keyDown(field, { key: '2' });
    expect(useChatStore.getState().activeTab().messages).toHaveLength(2);

    field.blur();
    fireEvent.keyDown(document.body, { key: '5' });
    expect(useChatStore.getState().activeTab().messages).toHaveLength(2);

    await act(async () => fireEvent.keyDown(document.body, { key: '2' }));
    const tab = useChatStore.getState().activeTab();
    expect(tab.messages.at(-2)?.content).toBe('Second idea');
    expect(tab.suggestions).toEqual([]);
    field.remove();
  });
});
