import { describe, expect, it, vi } from 'vitest';
import { NOTE_MAX_LENGTH, appendPrefill, clampNote, createAssetNotesStore, readNotes, type NotesApi } from './notesStore';

const note = (id: string, content: string, pinned = false, symbol = 'AAPL') => ({ id, symbol, content, pinned, createdAt: '2026-03-01T00:00:00Z', updatedAt: '2026-03-01T00:00:00Z' });

function setup(overrides: Partial<NotesApi> = {}) {
  let key = 0;
  const api: NotesApi = {
    list: vi.fn(async () => ({ items: [note('1', 'first', true), note('2', 'second')] })),
    create: vi.fn(async (body) => ({ ...note('9', body.content, body.pinned), symbol: body.symbol })),
    update: vi.fn(async (id, body) => ({ ...note(id, body.content ?? 'x'), ...body })),
    togglePin: vi.fn(async (id) => note(id, 'second', true)),
    remove: vi.fn(async () => undefined),
    ...overrides,
  };
  const store = createAssetNotesStore({ api, newKey: () => `key-${++key}`, now: () => Date.parse('2026-03-02T00:00:00Z'), random: () => 0.5 });
  return { api, store, ids: () => store.getState().bySymbol.AAPL?.map((n) => n.id) };
}

describe('notes store sequences', () => {
  it('create shows a provisional note first, then the server note', async () => {
    let answer!: (v: unknown) => void;
    const { store, ids } = setup({ create: vi.fn(() => new Promise((resolve) => (answer = resolve))) });
    await store.getState().loadForSymbol('aapl');
    const saving = store.getState().createNote('aapl', 'new', false);
    expect(ids()).toEqual(['local-iiiiiiii', '1', '2']);
    answer(note('9', 'new'));
    await saving;
    expect(ids()).toEqual(['9', '1', '2']);
  });

  it('a failed create is removed and retried with the same Idempotency-Key', async () => {
    const create = vi.fn().mockResolvedValue(note('9', 'new')).mockRejectedValueOnce(new Error('offline'));
    const { store, ids } = setup({ create });
    await store.getState().loadForSymbol('AAPL');
    await expect(store.getState().createNote('AAPL', 'new', false)).rejects.toThrow('offline');
    expect(ids()).toEqual(['1', '2']);
    await store.getState().createNote('AAPL', 'new', false);
    expect(create.mock.calls.map((c) => c[1])).toEqual(['key-1', 'key-1']);
    await store.getState().createNote('AAPL', 'another', false);
    expect(create.mock.calls[2]?.[1]).toBe('key-2');
  });

  it('a failed pin toggle restores the note and its retry reuses the key', async () => {
    const togglePin = vi.fn().mockRejectedValueOnce(new Error('500')).mockResolvedValueOnce(note('2', 'second', true));
    const { store } = setup({ togglePin });
    await store.getState().loadForSymbol('AAPL');
    const pending = store.getState().togglePin('2');
    expect(store.getState().bySymbol.AAPL?.[1]?.pinned).toBe(true);
    await expect(pending).rejects.toThrow();
    expect(store.getState().bySymbol.AAPL?.[1]?.pinned).toBe(false);
    await store.getState().togglePin('2');
    expect(togglePin.mock.calls.map((c) => c[1])).toEqual(['key-1', 'key-1']);
  });

  it('a failed update restores the previous content; a note not in the store is just sent', async () => {
    const update = vi.fn().mockRejectedValueOnce(new Error('500')).mockResolvedValueOnce(note('77', 'elsewhere'));
    const { store } = setup({ update });
    await store.getState().loadForSymbol('AAPL');
    await expect(store.getState().updateNote('1', { content: 'changed' })).rejects.toThrow();
    expect(store.getState().bySymbol.AAPL?.[0]?.content).toBe('first');
    await store.getState().updateNote('77', { content: 'elsewhere' });
    expect(update).toHaveBeenCalledTimes(2);
  });

  it('a failed delete brings the note back at the top', async () => {
    const { store, ids } = setup({ remove: vi.fn(async () => Promise.reject(new Error('500'))) });
    await store.getState().loadForSymbol('AAPL');
    await expect(store.getState().deleteNote('2')).rejects.toThrow();
    expect(ids()).toEqual(['2', '1']);
  });

  it('reset drops lists, and answers for the previous account are ignored', async () => {
    let answer!: (v: unknown) => void;
    const { store } = setup({ list: vi.fn(() => new Promise((resolve) => (answer = resolve))) });
    const loading = store.getState().loadForSymbol('AAPL');
    store.getState().reset();
    answer({ items: [note('1', 'old account')] });
    await loading;
    expect(store.getState().bySymbol).toEqual({});
  });

  it('a failed load marks the symbol', async () => {
    const { store } = setup({ list: vi.fn(async () => Promise.reject(new Error('500'))) });
    await store.getState().loadForSymbol('AAPL');
    expect(store.getState().status.AAPL).toEqual({ loading: false, error: true });
  });
});

describe('note text', () => {
  it('keeps the first 16,384 characters of a paste', () => {
    expect(clampNote('x'.repeat(20_000))).toHaveLength(NOTE_MAX_LENGTH);
  });

  it.each([
    ['', 'levels', 'levels'],
    ['my thesis', 'levels', 'my thesis\n\nlevels'],
    ['my thesis\n', '', 'my thesis\n'],
    ['levels', 'levels', 'levels'],
  ])('draft %j with prefill %j → %j', (draft, prefill, result) => expect(appendPrefill(draft, prefill)).toBe(result));

  it('reads notes, skipping malformed ones and keeping hostile content as text', () => {
    expect(readNotes({ items: [note('1', '<script>alert(1)</script>'), { id: 2, symbol: 'x', content: 5 }, null] })).toEqual([note('1', '<script>alert(1)</script>')]);
  });
});
