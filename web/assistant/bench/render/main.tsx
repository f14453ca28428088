/**
 * Renders the real chat column against a local stream that replays the recorded answer, and
 * measures the time between animation frames while it streams in. Query: `tokens` (answer size),
 * `rate` (tokens per second), `width` (column width in px), `history` (a conversation of that many
 * finished answers shown first; with `autostart=0` nothing streams and the page only reports
 * `window.__benchReady`).
 */
import { createRoot } from 'react-dom/client';
import '../../../ui/theme.css';
import { ChatColumn } from '../../ChatColumn';
import { mapChatFrame } from '../../protocol/frameMapper';
import { useChatStore } from '../../store/chatStore';
import { setChatTransport } from '../../store/chatTransport';
import { freshTab } from '../../store/tabFactory';
import type { ChatMessage } from '../../store/chatTypes';
import { answerText, recordedFrames } from '../recordedAnswer';

const params = new URLSearchParams(location.search);
const tokens = Number(params.get('tokens') ?? 5000);
const rate = Number(params.get('rate') ?? 400);
const width = Number(params.get('width') ?? 420);
const history = Number(params.get('history') ?? 0);
const TICK_MS = 10;

interface BenchResult {
  frames: number;
  tokens: number;
  durationMs: number;
  p50: number;
  p95: number;
  p99: number;
  max: number;
  over50: number;
  /** Frames over 50 ms: [ms since the first piece, frame length], and when the last piece arrived. */
  longFrames: Array<[number, number]>;
  lastPieceAt: number;
  /** The browser's account of its long frames: [start, duration, script ms, style and layout ms, top script]. */
  loaf: Array<[number, number, number, number, string]>;
}

declare global {
  interface Window {
    __benchResult?: BenchResult;
    __benchReady?: boolean;
  }
}

/** A finished conversation of `answers` questions and answers, as a restored tab holds it. */
function pastConversation(answers: number): ChatMessage[] {
  const messages: ChatMessage[] = [];
  const start = Date.now() - answers * 60_000;
  for (let i = 0; i < answers; i++) {
    const at = start + i * 60_000;
    messages.push({ id: `q-${i}`, role: 'user', content: `Question ${i + 1}: how is AAPL doing?`, timestamp: at });
    messages.push({
      id: `a-${i}`,
      role: 'assistant',
      content: answerText(120 + (i % 5) * 20),
      timestamp: at + 5_000,
      toolSteps: [{ tool: 'get_realtime_price', displayName: 'Price', status: 'completed', output_preview: '{"price":1}' }],
      sources: [{ url: 'https://investor.apple.com/', title: 'Apple IR' }],
      metadata: { confidence: 'HIGH', followUpSuggestions: ['Compare with MSFT'] },
      disclaimer: 'Informational purposes only — not investment advice.',
    });
  }
  return messages;
}

if (history > 0) {
  const tab = freshTab({ title: 'Long conversation', messages: pastConversation(history) });
  useChatStore.setState({ tabs: [tab], activeTabId: tab.id });
}

const frameTimes: number[] = [];
const longFrames: Array<[number, number]> = [];
let measuring = false;
let streamStarted = 0;
let last = 0;
function onFrame(now: number) {
  if (measuring && last > 0) {
    frameTimes.push(now - last);
    if (now - last > 50) longFrames.push([Math.round(now - streamStarted), Math.round(now - last)]);
  }
  last = now;
  requestAnimationFrame(onFrame);
}
requestAnimationFrame(onFrame);

interface LongFrameEntry extends PerformanceEntry {
  renderStart: number;
  styleAndLayoutStart: number;
  scripts: Array<{ duration: number; sourceFunctionName: string; invoker: string }>;
}
const loaf: BenchResult['loaf'] = [];
try {
  new PerformanceObserver((list) => {
    if (!measuring) return;
    for (const entry of list.getEntries() as LongFrameEntry[]) {
      const script = entry.scripts.reduce((sum, s) => sum + s.duration, 0);
      const layout = entry.styleAndLayoutStart > 0 ? entry.startTime + entry.duration - entry.styleAndLayoutStart : 0;
      const top = [...entry.scripts].sort((a, b) => b.duration - a.duration)[0];
      loaf.push([Math.round(entry.startTime - streamStarted), Math.round(entry.duration), Math.round(script), Math.round(layout), top ? `${top.invoker} ${Math.round(top.duration)}` : '']);
    }
  }).observe({ type: 'long-animation-frame', buffered: false });
} catch {
  // Browsers without long-animation-frame entries report frame lengths only.
}

function percentile(sorted: number[], p: number): number {
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))] ?? 0;
}

setChatTransport({
  createConversation: async () => 'bench-conversation',
  listConversations: async () => ({ conversations: [] }),
  fetchConversation: async () => null,
  deleteConversation: async () => {},
  openStream(_request, _requestId, handlers) {
    const controller = new AbortController();
    const frames = recordedFrames(tokens);
    const perTick = Math.max(1, Math.round((rate * TICK_MS) / 1000));
    let index = 0;
    const started = performance.now();
    streamStarted = started;
    measuring = true;
    const timer = setInterval(() => {
      if (controller.signal.aborted) return clearInterval(timer);
      for (let i = 0; i < perTick && index < frames.length; i++, index++) {
        const payload = frames[index]!.payload;
        const events = payload === '[DONE]' ? [] : mapChatFrame(payload);
        for (const event of events) handlers.onEvent(event);
      }
      if (index >= frames.length) {
        clearInterval(timer);
        const lastPieceAt = Math.round(performance.now() - started);
        handlers.onEnd();
        // Let the reveal finish before the numbers are read.
        setTimeout(() => {
          measuring = false;
          const sorted = [...frameTimes].sort((a, b) => a - b);
          window.__benchResult = {
            frames: frameTimes.length,
            tokens,
            durationMs: Math.round(performance.now() - started),
            p50: percentile(sorted, 0.5),
            p95: percentile(sorted, 0.95),
            p99: percentile(sorted, 0.99),
            max: sorted[sorted.length - 1] ?? 0,
            over50: sorted.filter((t) => t > 50).length,
            longFrames,
            lastPieceAt,
            loaf,
          };
        }, 500);
      }
    }, TICK_MS);
    return controller;
  },
});

createRoot(document.getElementById('root')!).render(
  <div style={{ display: 'flex', height: '100vh' }}>
    <div style={{ flex: 1 }} className="bg-canvas" />
    <div style={{ width }} className="border-l border-edge">
      <ChatColumn />
    </div>
  </div>,
);

setTimeout(() => {
  window.__benchReady = true;
}, 300);

if (params.get('autostart') !== '0') {
  setTimeout(() => void useChatStore.getState().sendMessage('How is AAPL doing? Give me valuation, momentum and risks.'), 300);
}
