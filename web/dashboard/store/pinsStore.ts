/**
 * The pinned chat results shown on the dashboard. Saved as one JSON array; a failed read or write
 * leaves the pins in memory in force. A pin made while a desk with its own pin list is active is
 * added to that list, so the desk shows it.
 */
import { create, type StoreApi, type UseBoundStore } from 'zustand';
import { checkPinPayload, findPinBySource, readPins, type Pin, type PinKind } from '../logic/pins';

export interface PinsStorage {
  read(): string | null;
  write(json: string): void;
}

export interface PinsDeskLink {
  /** The active desk's pin list; undefined without an active desk or when the desk has no list. */
  pinIds(): readonly string[] | undefined;
  addPinId(id: string): void;
}

export interface NewPin {
  title: string;
  kind: PinKind;
  payload: unknown;
  sourceMessageId?: string;
  sourceToolName?: string;
}

export type AddPinResult =
  | { ok: true; pin: Pin }
  | { ok: false; reason: 'duplicate'; pin: Pin }
  | { ok: false; reason: 'too-large'; capKiB: number }
  | { ok: false; reason: 'not-serializable' };

export interface PinsState {
  pins: Pin[];
  addPin(input: NewPin): AddPinResult;
  removePin(id: string): void;
  clearAll(): void;
  findBySource(sourceMessageId: string | undefined, sourceToolName: string | undefined): Pin | undefined;
  /** Reads the stored pins again (a session arrived); unreadable storage keeps the pins in memory. */
  reload(): void;
  /** Drops the pins from memory at sign-out; the stored key goes with the account's other keys. */
  forget(): void;
}

export function createPinsStore(deps: { storage: PinsStorage; now: () => number; desk?: PinsDeskLink }): UseBoundStore<StoreApi<PinsState>> {
  let counter = 0;

  const load = (): Pin[] | null => {
    try {
      const text = deps.storage.read();
      return text === null ? [] : readPins(JSON.parse(text));
    } catch {
      return null;
    }
  };

  return create<PinsState>((set, get) => {
    const commit = (pins: Pin[]) => {
      set({ pins });
      try {
        deps.storage.write(JSON.stringify(pins));
      } catch {
        // Storage refused: the pins stay for this session.
      }
    };

    return {
      pins: load() ?? [],
      addPin(input) {
        const existing = findPinBySource(get().pins, input.sourceMessageId, input.sourceToolName);
        if (existing && (input.sourceMessageId !== undefined || input.sourceToolName !== undefined)) return { ok: false, reason: 'duplicate', pin: existing };
        const check = checkPinPayload(input.payload);
        if (!check.ok) return check.reason === 'too-large' ? { ok: false, reason: 'too-large', capKiB: check.capKiB } : { ok: false, reason: 'not-serializable' };
        const createdAt = deps.now();
        counter += 1;
        const pin: Pin = { id: `pin-${createdAt}-${counter}`, title: input.title, kind: input.kind, payload: input.payload, createdAt };
        if (input.sourceMessageId !== undefined) pin.sourceMessageId = input.sourceMessageId;
        if (input.sourceToolName !== undefined) pin.sourceToolName = input.sourceToolName;
        commit([...get().pins, pin]);
        try {
          if (deps.desk?.pinIds()) deps.desk.addPinId(pin.id);
        } catch {
          // The desk could not be written; the pin itself is kept.
        }
        return { ok: true, pin };
      },
      removePin(id) {
        const pins = get().pins.filter((pin) => pin.id !== id);
        if (pins.length !== get().pins.length) commit(pins);
      },
      clearAll: () => commit([]),
      findBySource: (sourceMessageId, sourceToolName) => findPinBySource(get().pins, sourceMessageId, sourceToolName),
      reload() {
        const pins = load();
        if (pins) set({ pins });
      },
      forget: () => set({ pins: [] }),
    };
  });
}
