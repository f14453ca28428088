/**
 * Turns one parsed stream payload into typed stream events. The rules run in a fixed order and
 * one payload may give several events (a completion record that carries a last piece of text
 * gives `text`, then `done`).
 */
import type { StreamEvent } from './types';

export const UNHANDLED_FRAME_WARNING = '[chat-sse] unhandled frame dropped — type:';

function whole(payload: Record<string, unknown>): string {
  return JSON.stringify(payload);
}

export function mapChatFrame(payload: Record<string, unknown>): StreamEvent[] {
  const events: StreamEvent[] = [];
  const type = payload.type;

  if (payload.toolStep !== undefined) events.push({ type: 'tool_step', data: JSON.stringify(payload.toolStep) });
  if (payload.structuredMetadata !== undefined) {
    events.push({ type: 'metadata', data: JSON.stringify(payload.structuredMetadata) });
  }
  if (payload.chartData !== undefined) events.push({ type: 'chart_data', data: JSON.stringify(payload.chartData) });
  if (type === 'suggestions') events.push({ type: 'suggestions', data: whole(payload) });
  if (type === 'cta') {
    events.push({ type: 'cta', data: whole(payload) });
    return events;
  }
  if (type === 'sources') events.push({ type: 'sources', data: whole(payload) });
  if (type === 'disclaimer') {
    events.push({ type: 'disclaimer', data: whole(payload) });
    return events;
  }
  if (type === 'processing') {
    events.push({ type: 'processing', data: '{}' });
    return events;
  }
  if (type === 'metadata' && payload.structuredMetadata === undefined) {
    events.push({ type: 'metadata', data: whole(payload) });
    return events;
  }
  if (typeof payload.content === 'string' && payload.content !== '') events.push({ type: 'text', data: payload.content });
  if (payload.done === true) events.push({ type: 'done', data: whole(payload) });

  if (events.length === 0 && payload.error === undefined) {
    console.warn(UNHANDLED_FRAME_WARNING, typeof type === 'string' ? type : '(none)');
  }
  return events;
}

/** Answer text and tool steps show the user the answer has begun: a broken stream is not retried after them. */
export function startsChatAnswer(frame: { type: string }): boolean {
  return frame.type === 'text' || frame.type === 'tool_step';
}
