/**
 * Frames per second through the chat's stream path: splitting the body, mapping payloads to
 * events and applying them to the tab, on a recorded answer of 5,000 tokens.
 */
import { bench, describe } from 'vitest';
import { SseFramer, framesFromPayload } from '../../foundation/api/sseFraming';
import { mapChatFrame } from '../protocol/frameMapper';
import { applyStreamEvent } from '../protocol/streamReducer';
import { freshTab } from '../store/tabFactory';
import { recordedFrames, recordedWire } from './recordedAnswer';

const TOKENS = 5_000;
const wire = new TextEncoder().encode(recordedWire(TOKENS));
const frameCount = recordedFrames(TOKENS).length;
const CHUNK = 512;
const ctx = { now: 0, fallbackTemplates: ['a {symbol}', 'b {symbol}', 'c {symbol}'] as const };

function startTab() {
  return freshTab({
    isStreaming: true,
    messages: [
      { id: 'u', role: 'user', content: 'How is AAPL?', timestamp: 0 },
      { id: 'a', role: 'assistant', content: '', timestamp: 0, isStreaming: true, toolSteps: [] },
    ],
  });
}

console.log(`[bench] recorded answer: ${frameCount} frames, ${wire.length} bytes`);

describe(`stream of ${frameCount} frames`, () => {
  bench('split + map', () => {
    const framer = new SseFramer();
    for (let at = 0; at < wire.length; at += CHUNK) {
      for (const payload of framer.push(wire.subarray(at, at + CHUNK))) framesFromPayload(payload, mapChatFrame);
    }
  });

  bench('split + map + reduce', () => {
    const framer = new SseFramer();
    let tab = startTab();
    for (let at = 0; at < wire.length; at += CHUNK) {
      for (const payload of framer.push(wire.subarray(at, at + CHUNK))) {
        for (const event of framesFromPayload(payload, mapChatFrame)) tab = applyStreamEvent(tab, event, ctx).tab;
      }
    }
  });
});
