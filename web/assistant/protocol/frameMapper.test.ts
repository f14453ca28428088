import { afterEach, describe, expect, it, vi } from 'vitest';
import { SseFramer, framesFromPayload } from '../../foundation/api/sseFraming';
import { mapChatFrame, UNHANDLED_FRAME_WARNING } from './frameMapper';

/** Runs wire text through the stream splitter and the chat mapper, in chunks of the given size. */
function eventsOf(wire: string, chunkSize = wire.length) {
  const framer = new SseFramer();
  const encoder = new TextEncoder();
  const bytes = encoder.encode(wire);
  const events = [];
  for (let at = 0; at < bytes.length; at += chunkSize) {
    for (const payload of framer.push(bytes.slice(at, at + chunkSize))) events.push(...framesFromPayload(payload, mapChatFrame));
  }
  return events;
}

afterEach(() => vi.restoreAllMocks());

describe('stream splitting', () => {
  it.each([
    ['the last data line of a frame counts', 'data: {"content":"a"}\ndata: {"content":"b"}\n\n', [{ type: 'text', data: 'b' }]],
    ['a data line without a blank after the colon is skipped', 'data:{"content":"a"}\n\n', []],
    ['event names, ids and comments are ignored', ': keep-alive\n\nevent: x\nid: 7\ndata: {"content":"a"}\n\n', [{ type: 'text', data: 'a' }]],
    ['carriage returns are not line ends', 'data: {"content":"a"}\r\n\r\ndata: {"content":"b"}\n\n', [{ type: 'text', data: 'b' }]],
    ['[DONE] completes with an empty record', 'data: [DONE]\n\n', [{ type: 'done', data: '{}' }]],
    ['malformed JSON is skipped silently', 'data: {"content":\n\ndata: {"content":"ok"}\n\n', [{ type: 'text', data: 'ok' }]],
    ['a JSON value that is not an object is skipped', 'data: "text"\n\ndata: [1]\n\n', []],
    ['a tail without a closing blank line is dropped', 'data: {"content":"a"}\n\ndata: {"content":"b"}\n', [{ type: 'text', data: 'a' }]],
  ])('%s', (_name, wire, expected) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(eventsOf(wire)).toEqual(expected);
  });

  it('reassembles frames and multi-byte characters cut across chunks', () => {
    const wire = 'data: {"content":"Ünïcødé €"}\n\ndata: {"content":"✓"}\n\n';
    expect(eventsOf(wire, 3)).toEqual([
      { type: 'text', data: 'Ünïcødé €' },
      { type: 'text', data: '✓' },
    ]);
  });
});

describe('frame to events', () => {
  const step = { tool: 'get_realtime_price', displayName: 'Price', status: 'running' };
  it.each<[string, Record<string, unknown>, string[]]>([
    ['tool step', { toolStep: step }, ['tool_step']],
    ['structured metadata', { structuredMetadata: { confidence: 'HIGH' } }, ['metadata']],
    ['chart data', { chartData: { kind: 'line' } }, ['chart_data']],
    ['suggestions', { type: 'suggestions', items: ['a'] }, ['suggestions']],
    ['sources with items yields one event', { type: 'sources', items: [{ url: 'https://a' }, { url: 'https://b' }] }, ['sources']],
    ['disclaimer stops before content', { type: 'disclaimer', text: 'x', content: 'not text' }, ['disclaimer']],
    ['cta stops before content', { type: 'cta', label: 'Go', action: 'open_markets', content: 'no' }, ['cta']],
    ['processing is a keep-alive', { type: 'processing', content: 'no' }, ['processing']],
    ['metadata by type', { type: 'metadata', confidence: 0.7 }, ['metadata']],
    ['metadata by type with a record is read once', { type: 'metadata', structuredMetadata: {}, content: 'c' }, ['metadata', 'text']],
    ['completion with a last piece: text, then done', { content: 'end', done: true }, ['text', 'done']],
    ['empty content is not text', { content: '', done: true }, ['done']],
    ['tool step and text in one frame keep the order', { content: 'x', toolStep: step }, ['tool_step', 'text']],
    ['an error frame is dropped without a warning', { error: 'boom' }, []],
  ])('%s', (_name, payload, types) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(mapChatFrame(payload).map((e) => e.type)).toEqual(types);
    expect(warn).not.toHaveBeenCalled();
  });

  it('gives text its bare string and the whole frame to framed kinds', () => {
    expect(mapChatFrame({ content: 'He said "hi"' })).toEqual([{ type: 'text', data: 'He said "hi"' }]);
    const frame = { type: 'sources', items: [{ url: 'https://a' }] };
    expect(JSON.parse(mapChatFrame(frame)[0]!.data)).toEqual(frame);
    expect(JSON.parse(mapChatFrame({ toolStep: step })[0]!.data)).toEqual(step);
  });

  it.each([
    [{ foo: 1 }, '(none)'],
    [{ type: 'heartbeat' }, 'heartbeat'],
  ])('warns about a frame it cannot place: %j', (payload, named) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(mapChatFrame(payload)).toEqual([]);
    expect(warn).toHaveBeenCalledWith(UNHANDLED_FRAME_WARNING, named);
  });
});
