/**
 * Where the session lives between page loads. Inside the desktop shell: the shell's store file
 * (the OS credential store on the shell's side). Without it: tokens stay in this page's memory only
 * (a restart then asks to sign in again) — they never go to local storage. The user record is
 * mirrored to local storage `vask:user` for quick display; it holds no secret.
 *
 * All reads and writes pass through one serial queue, so a read never sees half of a write and
 * writes land in the order they were made.
 */
import type { SessionAssertion } from '../api/sessionGeneration';
import { SESSION_KEYS } from '../storage/keys';
import { readString, removeKey, writeString } from '../storage/storage';
import type { ShellSessionStore } from './shellStore';

export const SESSION_STORE_KEYS = [SESSION_KEYS.accessToken, SESSION_KEYS.refreshToken, SESSION_KEYS.user] as const;
const TOKEN_KEYS = [SESSION_KEYS.accessToken, SESSION_KEYS.refreshToken] as const;

export interface StoredSession {
  accessToken: string | null;
  refreshToken: string | null;
  /** The user record's JSON text, unparsed. */
  userJson: string | null;
}

export interface PersistedSession {
  accessToken: string;
  refreshToken: string;
  userJson: string;
}

export class SessionPersistence {
  /** Values kept in this page when the shell store could not take them. */
  private readonly memory = new Map<string, string>();
  private tail: Promise<unknown> = Promise.resolve();

  constructor(private readonly store: ShellSessionStore | null) {}

  private serial<T>(task: () => Promise<T>): Promise<T> {
    const run = this.tail.then(task, task);
    this.tail = run.catch(() => {});
    return run;
  }

  read(): Promise<StoredSession> {
    return this.serial(async () => {
      const fromStore = this.store ? await this.store.read(SESSION_STORE_KEYS) : null;
      const value = (key: string): string | null => {
        const kept = this.memory.get(key);
        if (kept !== undefined) return kept;
        if (fromStore) return fromStore.get(key) ?? null;
        return key === SESSION_KEYS.user ? readString(SESSION_KEYS.user) : null;
      };
      const stored: StoredSession = {
        accessToken: value(SESSION_KEYS.accessToken),
        refreshToken: value(SESSION_KEYS.refreshToken),
        userJson: value(SESSION_KEYS.user),
      };
      await this.adoptTokensFromLocalStorage(stored);
      return stored;
    });
  }

  /**
   * Older builds kept the tokens in local storage. They move into the session storage proper the
   * first time they are seen, and leave local storage in any case.
   */
  private async adoptTokensFromLocalStorage(stored: StoredSession): Promise<void> {
    const access = readString(SESSION_KEYS.accessToken);
    const refresh = readString(SESSION_KEYS.refreshToken);
    if (access === null && refresh === null) return;
    if (stored.accessToken === null && stored.refreshToken === null && access && refresh) {
      stored.accessToken = access;
      stored.refreshToken = refresh;
      stored.userJson ??= readString(SESSION_KEYS.user);
      if (stored.userJson !== null) {
        await this.writeNow({ accessToken: access, refreshToken: refresh, userJson: stored.userJson });
      } else {
        await this.writeTokensNow(access, refresh);
      }
    }
    for (const key of TOKEN_KEYS) removeKey(key);
  }

  private async writeTokensNow(access: string, refresh: string): Promise<void> {
    const entries = [
      [SESSION_KEYS.accessToken, access],
      [SESSION_KEYS.refreshToken, refresh],
    ] as const;
    if (this.store && (await this.store.write(entries))) {
      for (const key of TOKEN_KEYS) this.memory.delete(key);
      return;
    }
    for (const [key, value] of entries) this.memory.set(key, value);
  }

  private async writeNow(session: PersistedSession): Promise<void> {
    const entries = [
      [SESSION_KEYS.accessToken, session.accessToken],
      [SESSION_KEYS.refreshToken, session.refreshToken],
      [SESSION_KEYS.user, session.userJson],
    ] as const;
    if (this.store && (await this.store.write(entries))) {
      for (const key of SESSION_STORE_KEYS) this.memory.delete(key);
    } else {
      this.memory.set(SESSION_KEYS.accessToken, session.accessToken);
      this.memory.set(SESSION_KEYS.refreshToken, session.refreshToken);
      this.memory.set(SESSION_KEYS.user, session.userJson);
    }
    writeString(SESSION_KEYS.user, session.userJson);
  }

  /** Writes the three keys as one record (one save in the shell store). */
  write(session: PersistedSession, assert?: SessionAssertion): Promise<void> {
    return this.serial(async () => {
      assert?.();
      await this.writeNow(session);
      assert?.();
    });
  }

  /** Tokens only (legacy hand-over before any user record is known). */
  writeTokens(accessToken: string, refreshToken: string): Promise<void> {
    return this.serial(() => this.writeTokensNow(accessToken, refreshToken));
  }

  /** Deletes the three keys everywhere they may be. */
  clear(assert?: SessionAssertion): Promise<void> {
    return this.serial(async () => {
      assert?.();
      if (this.store) {
        try {
          await this.store.remove(SESSION_STORE_KEYS);
        } catch (error) {
          // Signing out never waits on a broken store; the fallbacks below are still cleared.
          console.warn('[Auth] Could not delete the stored session:', error instanceof Error ? error.message : error);
        }
      }
      for (const key of SESSION_STORE_KEYS) {
        this.memory.delete(key);
        removeKey(key);
      }
      assert?.();
    });
  }
}
