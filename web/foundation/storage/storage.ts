/**
 * Guarded access to the page's local and session storage. Storage may be missing or throw
 * (quota, privacy mode): reads then yield the default and writes are skipped, so no feature
 * fails because storage failed — it only forgets.
 */

export type StorageArea = 'local' | 'session';

function area(kind: StorageArea): Storage | null {
  try {
    const store = kind === 'local' ? globalThis.localStorage : globalThis.sessionStorage;
    return store ?? null;
  } catch {
    return null;
  }
}

export function readString(key: string, kind: StorageArea = 'local'): string | null {
  try {
    return area(kind)?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

/** Returns true when the value was stored. */
export function writeString(key: string, value: string, kind: StorageArea = 'local'): boolean {
  try {
    const store = area(kind);
    if (!store) return false;
    store.setItem(key, value);
    return true;
  } catch {
    return false;
  }
}

export function removeKey(key: string, kind: StorageArea = 'local'): void {
  try {
    area(kind)?.removeItem(key);
  } catch {
    /* storage unavailable: nothing to remove */
  }
}

/** Every key currently in the area (empty when storage is unavailable). */
export function listKeys(kind: StorageArea = 'local'): string[] {
  try {
    const store = area(kind);
    if (!store) return [];
    const keys: string[] = [];
    for (let i = 0; i < store.length; i++) {
      const k = store.key(i);
      if (k !== null) keys.push(k);
    }
    return keys;
  } catch {
    return [];
  }
}

/**
 * Reads a JSON value and checks its shape. A value that does not parse or fails the check is
 * treated as absent; with `removeInvalid` it is also deleted.
 */
export function readJson<T>(
  key: string,
  isValid: (value: unknown) => value is T,
  options: { kind?: StorageArea; removeInvalid?: boolean } = {},
): T | null {
  const kind = options.kind ?? 'local';
  const raw = readString(key, kind);
  if (raw === null) return null;
  try {
    const parsed: unknown = JSON.parse(raw);
    if (isValid(parsed)) return parsed;
  } catch {
    /* falls through to the invalid case */
  }
  if (options.removeInvalid) removeKey(key, kind);
  return null;
}

export function writeJson(key: string, value: unknown, kind: StorageArea = 'local'): boolean {
  let text: string;
  try {
    text = JSON.stringify(value);
  } catch {
    return false;
  }
  return writeString(key, text, kind);
}

/** Flags compare with the exact stored text; anything else (for example "yes") is off. */
export function readFlag(key: string, onValue: '1' | 'true' = '1', kind: StorageArea = 'local'): boolean {
  return readString(key, kind) === onValue;
}

export function writeFlag(key: string, on: boolean, onValue: '1' | 'true' = '1', kind: StorageArea = 'local'): void {
  if (on) writeString(key, onValue, kind);
  else removeKey(key, kind);
}
