/**
 * Asset notes: per-symbol lists and the global list, changed optimistically. A failed write rolls
 * back; a write the user retries after a failure carries the same Idempotency-Key, so a request
 * that reached the server anyway is not applied twice (no double note, no double toggle).
 */
import { createStore, type StoreApi } from 'zustand/vanilla';
import { asRecord, bool, listIn, text } from '../logic/readValues';

export const NOTE_MAX_LENGTH = 16_384;

export interface AssetNote {
  id: string;
  symbol: string;
  content: string;
  pinned: boolean;
  createdAt: string;
  updatedAt: string;
}

export interface NotesApi {
  list(symbol: string | null): Promise<unknown>;
  create(body: { symbol: string; content: string; pinned: boolean }, idempotencyKey: string): Promise<unknown>;
  update(id: string, body: { content?: string; pinned?: boolean }): Promise<unknown>;
  togglePin(id: string, idempotencyKey: string): Promise<unknown>;
  remove(id: string): Promise<unknown>;
}

export interface NotesDeps {
  api: NotesApi;
  newKey(): string;
  now(): number;
  random(): number;
}

interface Flags {
  loading: boolean;
  error: boolean;
}

export interface AssetNotesState {
  bySymbol: Record<string, AssetNote[]>;
  global: AssetNote[] | null;
  status: Record<string, Flags>;
  globalStatus: Flags;
  loadForSymbol(symbol: string): Promise<void>;
  loadGlobal(): Promise<void>;
  createNote(symbol: string, content: string, pinned: boolean): Promise<AssetNote>;
  updateNote(id: string, changes: { content?: string; pinned?: boolean }): Promise<AssetNote>;
  togglePin(id: string): Promise<AssetNote>;
  deleteNote(id: string): Promise<void>;
  reset(): void;
}

export function readNote(value: unknown): AssetNote | null {
  const r = asRecord(value);
  const id = text(typeof r?.id === 'number' ? String(r.id) : r?.id, 80);
  const symbol = text(r?.symbol, 40);
  if (!r || !id || !symbol || typeof r.content !== 'string') return null;
  const createdAt = text(r.createdAt, 40) ?? new Date(0).toISOString();
  return { id, symbol: symbol.toUpperCase(), content: r.content, pinned: bool(r.pinned) ?? false, createdAt, updatedAt: text(r.updatedAt, 40) ?? createdAt };
}

export function readNotes(reply: unknown): AssetNote[] {
  return listIn(reply, 'items').flatMap((item) => {
    const note = readNote(item);
    return note ? [note] : [];
  });
}

function localId(random: () => number): string {
  let id = '';
  for (let i = 0; i < 8; i += 1) id += Math.floor(random() * 36).toString(36);
  return `local-${id}`;
}

const IDLE: Flags = { loading: false, error: false };

export function createAssetNotesStore(deps: NotesDeps): StoreApi<AssetNotesState> {
  /** Keys of writes that failed, by what they asked for, reused when the same write is retried. */
  const retryKeys = new Map<string, string>();
  const keyFor = (signature: string) => {
    let key = retryKeys.get(signature);
    if (!key) {
      key = deps.newKey();
      retryKeys.set(signature, key);
    }
    return key;
  };
  /** Bumped by reset: answers of the previous account are dropped. */
  let epoch = 0;

  return createStore<AssetNotesState>()((set, get) => {
    const findNote = (id: string): AssetNote | undefined => {
      for (const list of Object.values(get().bySymbol)) {
        const found = list.find((n) => n.id === id);
        if (found) return found;
      }
      return get().global?.find((n) => n.id === id);
    };
    const mapLists = (fn: (list: AssetNote[], symbol: string | null) => AssetNote[]) =>
      set((s) => ({
        bySymbol: Object.fromEntries(Object.entries(s.bySymbol).map(([symbol, list]) => [symbol, fn(list, symbol)])),
        global: s.global ? fn(s.global, null) : s.global,
      }));
    const replace = (id: string, note: AssetNote) => mapLists((list) => list.map((n) => (n.id === id ? note : n)));
    const remove = (id: string) => mapLists((list) => list.filter((n) => n.id !== id));
    const putFirst = (note: AssetNote) =>
      mapLists((list, symbol) => (symbol === null || symbol === note.symbol ? [note, ...list.filter((n) => n.id !== note.id)] : list));

    return {
      bySymbol: {},
      global: null,
      status: {},
      globalStatus: IDLE,

      async loadForSymbol(raw) {
        const symbol = raw.toUpperCase();
        const started = epoch;
        set((s) => ({ status: { ...s.status, [symbol]: { loading: true, error: false } } }));
        try {
          const notes = readNotes(await deps.api.list(symbol));
          if (started !== epoch) return;
          set((s) => ({ bySymbol: { ...s.bySymbol, [symbol]: notes }, status: { ...s.status, [symbol]: IDLE } }));
        } catch {
          if (started !== epoch) return;
          set((s) => ({ status: { ...s.status, [symbol]: { loading: false, error: true } } }));
        }
      },

      async loadGlobal() {
        const started = epoch;
        set({ globalStatus: { loading: true, error: false } });
        try {
          const notes = readNotes(await deps.api.list(null));
          if (started !== epoch) return;
          set({ global: notes, globalStatus: IDLE });
        } catch {
          if (started !== epoch) return;
          set({ globalStatus: { loading: false, error: true } });
        }
      },

      async createNote(raw, content, pinned) {
        const symbol = raw.toUpperCase();
        const started = epoch;
        const time = new Date(deps.now()).toISOString();
        const provisional: AssetNote = { id: localId(deps.random), symbol, content, pinned, createdAt: time, updatedAt: time };
        set((s) => ({
          bySymbol: { ...s.bySymbol, [symbol]: [provisional, ...(s.bySymbol[symbol] ?? [])] },
          global: s.global ? [provisional, ...s.global] : s.global,
        }));
        const signature = `create\u0000${symbol}\u0000${pinned}\u0000${content}`;
        try {
          const stored = readNote(await deps.api.create({ symbol, content, pinned }, keyFor(signature)));
          retryKeys.delete(signature);
          if (!stored) throw new Error('The server answered without a note');
          if (started === epoch) replace(provisional.id, stored);
          return stored;
        } catch (error) {
          if (started === epoch) remove(provisional.id);
          throw error;
        }
      },

      async updateNote(id, changes) {
        const before = findNote(id);
        const started = epoch;
        if (before) replace(id, { ...before, ...changes, updatedAt: new Date(deps.now()).toISOString() });
        try {
          const stored = readNote(await deps.api.update(id, changes));
          if (!stored) throw new Error('The server answered without a note');
          if (started === epoch) replace(id, stored);
          return stored;
        } catch (error) {
          if (before && started === epoch) replace(id, before);
          throw error;
        }
      },

      async togglePin(id) {
        const before = findNote(id);
        const started = epoch;
        if (before) replace(id, { ...before, pinned: !before.pinned, updatedAt: new Date(deps.now()).toISOString() });
        // The same toggle retried after a failure is the same request, not a second toggle.
        const signature = `pin\u0000${id}\u0000${before ? !before.pinned : '?'}`;
        try {
          const stored = readNote(await deps.api.togglePin(id, keyFor(signature)));
          retryKeys.delete(signature);
          if (!stored) throw new Error('The server answered without a note');
          if (started === epoch) replace(id, stored);
          return stored;
        } catch (error) {
          if (before && started === epoch) replace(id, before);
          throw error;
        }
      },

      async deleteNote(id) {
        const before = findNote(id);
        const started = epoch;
        remove(id);
        try {
          await deps.api.remove(id);
        } catch (error) {
          if (before && started === epoch) putFirst(before);
          throw error;
        }
      },

      reset() {
        epoch += 1;
        retryKeys.clear();
        set({ bySymbol: {}, global: null, status: {}, globalStatus: IDLE });
      },
    };
  });
}

/** What the composer keeps of typed or pasted text. */
export function clampNote(text: string): string {
  return text.length > NOTE_MAX_LENGTH ? text.slice(0, NOTE_MAX_LENGTH) : text;
}

/** A prefill joins an unsaved draft instead of replacing it. */
export function appendPrefill(draft: string, prefill: string): string {
  if (draft.trim() === '') return clampNote(prefill);
  if (prefill === '' || draft.includes(prefill)) return clampNote(draft);
  return clampNote(`${draft.replace(/\s+$/, '')}\n\n${prefill}`);
}
