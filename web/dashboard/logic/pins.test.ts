import { describe, expect, it } from 'vitest';
import { checkPinPayload, findPinBySource, pinPlacements, pinTableRows, readPins, shownPins, type Pin } from './pins';

const pin = (id: string, extra: Partial<Pin> = {}): Pin => ({ id, title: `T ${id}`, kind: 'table', payload: [], createdAt: 1, ...extra });

describe('reading stored pins', () => {
  it.each([
    ['not an array', { id: 'x' }, []],
    ['missing id', [{ title: 'a', kind: 'json', createdAt: 1 }], []],
    ['numeric title', [{ id: 'a', title: 5, kind: 'json', createdAt: 1 }], []],
    ['unknown kind', [{ id: 'a', title: 'a', kind: 'image', createdAt: 1 }], []],
    ['time as text', [{ id: 'a', title: 'a', kind: 'json', createdAt: '1' }], []],
    ['non-finite time', [{ id: 'a', title: 'a', kind: 'json', createdAt: Infinity }], []],
    ['null entry beside a good one', [null, { id: 'a', title: 'a', kind: 'json', createdAt: 1 }], ['a']],
    ['repeated id', [{ id: 'a', title: 'a', kind: 'json', createdAt: 1 }, { id: 'a', title: 'b', kind: 'json', createdAt: 2 }], ['a']],
  ])('%s', (_name, raw, ids) => {
    expect(readPins(raw).map((p) => p.id)).toEqual(ids);
  });

  it('keeps the payload and well-typed sources, drops wrong-typed sources', () => {
    const [read] = readPins([{ id: 'a', title: 'a', kind: 'chart', payload: { bars: [1] }, createdAt: 7, sourceMessageId: 'm1', sourceToolName: 3 }]);
    expect(read).toEqual({ id: 'a', title: 'a', kind: 'chart', payload: { bars: [1] }, createdAt: 7, sourceMessageId: 'm1' });
  });
});

describe('payload cap', () => {
  const circular: Record<string, unknown> = {};
  circular.self = circular;
  it.each([
    // "é" is one character but two UTF-8 bytes: 6 of them plus the quotes are 14 bytes.
    ['multi-byte text over the byte cap', 'éééééé', 13, { ok: false, reason: 'too-large', capKiB: 0 }],
    ['multi-byte text at the byte cap', 'éééééé', 14, { ok: true, bytes: 14 }],
    ['circular object', circular, 1024, { ok: false, reason: 'not-serializable' }],
    ['bigint', { n: 10n }, 1024, { ok: false, reason: 'not-serializable' }],
    ['undefined', undefined, 1024, { ok: false, reason: 'not-serializable' }],
    ['null', null, 1024, { ok: true, bytes: 4 }],
  ])('%s', (_name, payload, cap, expected) => {
    expect(checkPinPayload(payload, cap)).toEqual(expected);
  });

  it('refuses over 256 KiB with the cap in KiB, accepts exactly 256 KiB', () => {
    expect(checkPinPayload('x'.repeat(262_144 - 2))).toEqual({ ok: true, bytes: 262_144 });
    expect(checkPinPayload('x'.repeat(262_144 - 1))).toEqual({ ok: false, reason: 'too-large', capKiB: 256 });
  });
});

describe('lookup, shown pins and places', () => {
  const pins = [pin('a', { sourceMessageId: 'm1', sourceToolName: 'quotes' }), pin('b', { sourceMessageId: 'm1' }), pin('c')];

  it.each([
    ['message and tool', 'm1', 'quotes', 'a'],
    ['message without tool', 'm1', undefined, 'b'],
    ['neither', undefined, undefined, 'c'],
    ['other tool', 'm1', 'news', undefined],
  ])('finds by %s', (_name, message, tool, id) => {
    expect(findPinBySource(pins, message, tool)?.id).toBe(id);
  });

  it.each([
    ['no desk list shows every pin', undefined, ['a', 'b', 'c']],
    ['an empty desk list shows none', [], []],
    ['a desk list shows its pins in pin order', ['c', 'a', 'gone'], ['a', 'c']],
  ])('%s', (_name, list, ids) => {
    expect(shownPins(pins, list).map((p) => p.id)).toEqual(ids);
  });

  it('places shown pins two to a row below the market widgets', () => {
    expect(pinPlacements(pins).map((p) => [p.id, p.defaultLayout])).toEqual([
      ['pin:a', { x: 0, y: 113, w: 6, h: 7, minW: 3, minH: 5 }],
      ['pin:b', { x: 6, y: 113, w: 6, h: 7, minW: 3, minH: 5 }],
      ['pin:c', { x: 0, y: 120, w: 6, h: 7, minW: 3, minH: 5 }],
    ]);
  });

  it.each([
    ['a list of objects', [{ a: 1 }], 1],
    ['rows under a known key', { movers: [{ s: 'X' }, { s: 'Y' }] }, 2],
    ['bars of a chart', { bars: [{ close: 1 }] }, 1],
    ['a list of numbers', [1, 2], null],
    ['an empty list', { rows: [] }, null],
    ['plain text', 'hello', null],
  ])('table rows from %s', (_name, payload, count) => {
    expect(pinTableRows(payload)?.length ?? null).toBe(count);
  });
});
