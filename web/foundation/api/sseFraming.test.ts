import { describe, expect, it } from 'vitest';
import { typedFrameMapper, eventPayload, framesFromPayload, SseFramer } from './sseFraming';

const encode = (text: string) => new TextEncoder().encode(text);

describe('eventPayload', () => {
  it.each([
    ['data: {"a":1}', '{"a":1}'],
    ['event: message\nid: 7\ndata: {"a":1}', '{"a":1}'],
    ['data: first\ndata: second', 'second'],
    [': comment\ndata: x', 'x'],
    ['data:{"no":"blank"}', null],
    ['data:  two blanks', ' two blanks'],
    ['event: ping', null],
    ['   ', null],
    ['data: x\r', 'x'],
  ])('%j → %j', (event, expected) => {
    expect(eventPayload(event)).toBe(expected);
  });
});

describe('SseFramer', () => {
  it('completes events only at a blank line, across chunks', () => {
    const framer = new SseFramer();
    expect(framer.push(encode('data: {"a"'))).toEqual([]);
    expect(framer.push(encode(':1}\n'))).toEqual([]);
    expect(framer.push(encode('\ndata: {"b":2}\n\ndata: {"c"'))).toEqual(['{"a":1}', '{"b":2}']);
  });

  it('does not treat carriage returns as line ends', () => {
    const framer = new SseFramer();
    expect(framer.push(encode('data: a\r\n\r\ndata: b\n\n'))).toEqual(['b']);
  });

  it('reassembles a multi-byte character split between chunks', () => {
    const bytes = encode('data: "€"\n\n');
    const framer = new SseFramer();
    expect(framer.push(bytes.slice(0, 8))).toEqual([]);
    expect(framer.push(bytes.slice(8))).toEqual(['"€"']);
  });

  it('keeps an unterminated event pending (it is dropped when the body ends)', () => {
    const framer = new SseFramer();
    expect(framer.push(encode('data: {"x":1}\n'))).toEqual([]);
  });
});

describe('framesFromPayload', () => {
  it.each([
    ['[DONE]', [{ type: 'done', data: '{}' }]],
    ['not json', []],
    ['[1,2]', []],
    ['"text"', []],
    ['{"content":"Hi"}', []],
    ['{"type":7}', []],
    ['{"type":"sources","items":[]}', [{ type: 'sources', data: '{"type":"sources","items":[]}' }]],
    ['{"type":"done","id":"m1"}', [{ type: 'done', data: '{"type":"done","id":"m1"}' }]],
  ])('%s', (payload, expected) => {
    expect(framesFromPayload(payload, typedFrameMapper)).toEqual(expected);
  });

  it('hands parsed objects to the given mapper', () => {
    const frames = framesFromPayload('{"k":2}', (obj) => [{ type: 'custom', data: String(obj.k) }]);
    expect(frames).toEqual([{ type: 'custom', data: '2' }]);
  });
});
