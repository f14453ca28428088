/**
 * Cuts a Server-Sent-Events body into payloads. Events end at a blank line (two line feeds; a
 * carriage return is not a line end); of an event only the last line starting with "data: " counts.
 * Event names, ids and comments are ignored, and text after the last blank line is dropped when the
 * body ends.
 */

export const DONE_PAYLOAD = '[DONE]';

/** The payload of one complete event, or null when the event carries no data line. */
export function eventPayload(event: string): string | null {
  const trimmed = event.trim();
  if (trimmed === '') return null;
  let payload: string | null = null;
  for (const line of trimmed.split('\n')) {
    if (line.startsWith('data: ')) payload = line.slice('data: '.length);
  }
  return payload;
}

export class SseFramer {
  private readonly decoder = new TextDecoder('utf-8');
  private buffer = '';

  /** Feeds one chunk of the body; returns the payloads of the events it completed. */
  push(chunk: Uint8Array): string[] {
    this.buffer += this.decoder.decode(chunk, { stream: true });
    return this.drain();
  }

  /** Pushes text directly (already decoded). */
  pushText(text: string): string[] {
    this.buffer += text;
    return this.drain();
  }

  private drain(): string[] {
    const pieces = this.buffer.split('\n\n');
    this.buffer = pieces.pop() ?? '';
    const payloads: string[] = [];
    for (const piece of pieces) {
      const payload = eventPayload(piece);
      if (payload !== null) payloads.push(payload);
    }
    return payloads;
  }
}

export interface StreamFrame {
  type: string;
  data: string;
}

/** Turns one parsed payload object into the frames handed to the stream's caller. */
export type FrameMapper = (payload: Record<string, unknown>) => StreamFrame[];

/**
 * Payload text to frames: "[DONE]" is the completion frame; other text must be a JSON object and
 * is skipped silently when it is not.
 */
export function framesFromPayload(payload: string, mapFrame: FrameMapper): StreamFrame[] {
  if (payload === DONE_PAYLOAD) return [{ type: 'done', data: '{}' }];
  let parsed: unknown;
  try {
    parsed = JSON.parse(payload);
  } catch {
    return [];
  }
  if (parsed === null || typeof parsed !== 'object' || Array.isArray(parsed)) return [];
  return mapFrame(parsed as Record<string, unknown>);
}

/**
 * The mapping for streams whose caller brings none: a payload with a string `type` becomes one
 * frame of that type carrying the whole payload; anything else is skipped.
 */
export const typedFrameMapper: FrameMapper = (payload) =>
  typeof payload.type === 'string' ? [{ type: payload.type, data: JSON.stringify(payload) }] : [];
