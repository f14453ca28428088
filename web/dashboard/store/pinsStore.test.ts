import { describe, expect, it } from 'vitest';
import { createPinsStore, type PinsDeskLink, type PinsStorage } from './pinsStore';

function memoryStorage(initial: string | null = null) {
  let text = initial;
  const storage: PinsStorage & { failing: boolean; stored(): unknown } = {
    failing: false,
    read() {
      if (storage.failing) throw new Error('denied');
      return text;
    },
    write(json) {
      if (storage.failing) throw new Error('denied');
      text = json;
    },
    stored: () => (text === null ? null : JSON.parse(text)),
  };
  return storage;
}

function deskWithList(list: string[] | undefined) {
  const desk: PinsDeskLink & { list: string[] | undefined } = {
    list,
    pinIds: () => desk.list,
    addPinId(id) {
      desk.list = [...(desk.list ?? []), id];
    },
  };
  return desk;
}

const table = (sourceMessageId?: string, sourceToolName?: string) => ({ title: 'Movers', kind: 'table' as const, payload: [{ s: 'AAPL' }], sourceMessageId, sourceToolName });

describe('pins store', () => {
  it('adds, refuses a second pin of the same source, removes and clears, saving each change', () => {
    const storage = memoryStorage();
    const store = createPinsStore({ storage, now: () => 1_700 });
    const first = store.getState().addPin(table('call-1', 'get_movers'));
    const other = store.getState().addPin(table('call-1', 'get_quotes'));
    expect(first.ok && other.ok).toBe(true);
    const again = store.getState().addPin(table('call-1', 'get_movers'));
    expect(again).toMatchObject({ ok: false, reason: 'duplicate' });
    const ids = store.getState().pins.map((p) => p.id);
    expect(ids).toEqual(['pin-1700-1', 'pin-1700-2']);
    expect(store.getState().findBySource('call-1', 'get_quotes')?.id).toBe('pin-1700-2');
    expect((storage.stored() as { id: string }[]).map((p) => p.id)).toEqual(ids);

    store.getState().removePin('pin-1700-1');
    expect(storage.stored()).toMatchObject([{ id: 'pin-1700-2', sourceToolName: 'get_quotes' }]);
    store.getState().clearAll();
    expect(storage.stored()).toEqual([]);
  });

  it('refuses payloads over the cap or not serialisable, saving nothing', () => {
    const storage = memoryStorage();
    const store = createPinsStore({ storage, now: () => 1 });
    expect(store.getState().addPin({ title: 'big', kind: 'json', payload: 'x'.repeat(300_000) })).toEqual({ ok: false, reason: 'too-large', capKiB: 256 });
    expect(store.getState().addPin({ title: 'odd', kind: 'json', payload: { n: 1n } })).toEqual({ ok: false, reason: 'not-serializable' });
    expect(store.getState().pins).toEqual([]);
    expect(storage.stored()).toBeNull();
  });

  it('skips bad stored pins, and keeps the pins in memory when storage throws', () => {
    const storage = memoryStorage(JSON.stringify([{ id: 'pin-1-1', title: 'ok', kind: 'json', payload: 1, createdAt: 1 }, { id: 'pin-1-2', kind: 'json', createdAt: 1 }]));
    const store = createPinsStore({ storage, now: () => 5 });
    expect(store.getState().pins.map((p) => p.id)).toEqual(['pin-1-1']);

    storage.failing = true;
    expect(store.getState().addPin(table('m', 't')).ok).toBe(true);
    store.getState().reload();
    expect(store.getState().pins.map((p) => p.title)).toEqual(['ok', 'Movers']);
    store.getState().removePin('pin-1-1');
    expect(store.getState().pins.map((p) => p.title)).toEqual(['Movers']);
  });

  it('reads unparsable stored text as no pins, and forgets pins at sign-out without writing', () => {
    const storage = memoryStorage('{not json');
    const store = createPinsStore({ storage, now: () => 5 });
    expect(store.getState().pins).toEqual([]);
    store.getState().addPin(table());
    const saved = storage.stored();
    store.getState().forget();
    expect(store.getState().pins).toEqual([]);
    expect(storage.stored()).toEqual(saved);
  });

  it.each([
    ['a desk with a pin list gains the new pin', ['pin-0-9'], ['pin-0-9', 'pin-5-1']],
    ['a desk without a list keeps showing every pin', undefined, undefined],
  ])('%s', (_name, list, after) => {
    const desk = deskWithList(list);
    const store = createPinsStore({ storage: memoryStorage(), now: () => 5, desk });
    store.getState().addPin(table('m', 't'));
    expect(desk.list).toEqual(after);
  });
});
