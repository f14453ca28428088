/**
 * Renders the real chat column against a local stream that replays the recorded answer, and
 * measures the time between animation frames while it streams in. Query: `tokens` (answer size),
 * `rate` (tokens per second), `width` (column width in px).
 */
import { createRoot } from 'react-dom/client';
import '../../../ui/theme.css';
import { ChatColumn } from '../../ChatColumn';
import { mapChatFrame } from '../../protocol/frameMapper';
import { useChatStore } from '../../store/chatStore';
import { setChatTransport } from '../../store/chatTransport';
import { recordedFrames } from '../recordedAnswer';

const params = new URLSearchParams(location.search);
const tokens = Number(params.get('tokens') ?? 5000);
const rate = Number(params.get('rate') ?? 400);
const width = Number(params.get('width') ?? 420);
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
}

declare global {
  interface Window {
    __benchResult?: BenchResult;
  }
}

const frameTimes: number[] = [];
let measuring = false;
let last = 0;
function onFrame(now: number) {
  if (measuring && last > 0) frameTimes.push(now - last);
  last = now;
  requestAnimationFrame(onFrame);
}
requestAnimationFrame(onFrame);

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

if (params.get('autostart') !== '0') {
  setTimeout(() => void useChatStore.getState().sendMessage('How is AAPL doing? Give me valuation, momentum and risks.'), 300);
}
