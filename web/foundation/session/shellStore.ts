/**
 * The shell's persistent key-value store file "session.json", with time limits on every step so
 * a slow or broken store never holds up sign-in. The open store is cached; after a failure it is
 * dropped and reopened on the next use.
 *
 * The file is opened without automatic saving: a session's keys are set together and written by
 * one explicit save, so a rotated refresh token is never on disk without its access token.
 */
import { TimeLimitError, withTimeLimit } from './timeLimit';

export type InvokeFn = (command: string, args?: Record<string, unknown>) => Promise<unknown>;

export const STORE_FILE = 'session.json';
export const OPEN_LIMIT_MS = 3000;
export const GET_LIMIT_MS = 2000;
export const WRITE_LIMIT_MS = 3000;

const STALE_HANDLE = /resource id \d+ is invalid/i;

function messageOf(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  return String(error);
}

/** The store lost its handle (the shell restarted the resource table). */
export function isStaleHandle(error: unknown): boolean {
  return STALE_HANDLE.test(messageOf(error));
}

/** Values are written as strings; an older layout may hold the user record as an object. */
function asStoredString(value: unknown): string | null {
  if (value === null || value === undefined) return null;
  if (typeof value === 'string') return value;
  try {
    return JSON.stringify(value);
  } catch {
    return null;
  }
}

/** The store could not be opened (no shell answer, a refusal or no answer in time). */
class StoreUnavailableError extends Error {
  constructor(cause: unknown) {
    super(`The session store could not be opened: ${messageOf(cause)}`);
    this.name = 'StoreUnavailableError';
  }
}

export class ShellSessionStore {
  private rid: Promise<number> | null = null;

  constructor(private readonly invoke: InvokeFn) {}

  private open(): Promise<number> {
    if (!this.rid) {
      const opening = this.invoke('plugin:store|load', { path: STORE_FILE, options: { autoSave: false } }).then((rid) => {
        if (typeof rid !== 'number') throw new Error('The shell store answered without a handle');
        return rid;
      });
      const limited = withTimeLimit(opening, OPEN_LIMIT_MS, 'Opening the session store', (lateRid) => {
        // Nobody waits for it any more: hand the handle back to the shell.
        void this.invoke('plugin:resources|close', { rid: lateRid }).catch(() => {});
      });
      this.rid = limited;
      limited.catch(() => {
        if (this.rid === limited) this.rid = null;
      });
    }
    return this.rid;
  }

  drop(): void {
    this.rid = null;
  }

  private async getAll(keys: readonly string[]): Promise<Map<string, string | null>> {
    const rid = await this.open();
    const out = new Map<string, string | null>();
    for (const key of keys) {
      const reply = await withTimeLimit(this.invoke('plugin:store|get', { rid, key }), GET_LIMIT_MS, `Reading ${key}`);
      const [value, exists] = Array.isArray(reply) ? reply : [reply, reply !== null && reply !== undefined];
      out.set(key, exists ? asStoredString(value) : null);
    }
    return out;
  }

  /** The keys' values, or null when the store cannot answer (after one reopen). */
  async read(keys: readonly string[]): Promise<Map<string, string | null> | null> {
    for (let attempt = 0; attempt < 2; attempt++) {
      try {
        return await this.getAll(keys);
      } catch (error) {
        this.drop();
        if (attempt === 1) console.warn('[Auth] Session store unavailable, using the in-page fallback:', messageOf(error));
      }
    }
    return null;
  }

  private async setAll(entries: ReadonlyArray<readonly [string, string]>, removals: readonly string[]): Promise<void> {
    let rid: number;
    try {
      rid = await this.open();
    } catch (error) {
      throw new StoreUnavailableError(error);
    }
    const work = (async () => {
      for (const [key, value] of entries) await this.invoke('plugin:store|set', { rid, key, value });
      for (const key of removals) await this.invoke('plugin:store|delete', { rid, key });
      await this.invoke('plugin:store|save', { rid });
    })();
    await withTimeLimit(work, WRITE_LIMIT_MS, 'Writing the session store');
  }

  /**
   * Sets (and deletes) keys, then saves once. Returns false when the store is unusable (no
   * handle, a stale handle, no answer in time): the caller falls back. Other failures are raised.
   */
  async write(entries: ReadonlyArray<readonly [string, string]>, removals: readonly string[] = []): Promise<boolean> {
    for (let attempt = 0; attempt < 2; attempt++) {
      try {
        await this.setAll(entries, removals);
        return true;
      } catch (error) {
        const unusable = isStaleHandle(error) || error instanceof TimeLimitError || error instanceof StoreUnavailableError;
        this.drop();
        if (!unusable) throw error;
        if (attempt === 1) console.warn('[Auth] Session store unavailable, keeping the session in this page only:', messageOf(error));
      }
    }
    return false;
  }

  remove(keys: readonly string[]): Promise<boolean> {
    return this.write([], keys);
  }
}
