/**
 * One-time move of local state from the product's former key prefix "quillet:" to "vask:".
 *
 * Tokens are never copied into local storage: they are handed to the session store's own
 * persistence when a hand-over is given, otherwise dropped (the user signs in again). Values
 * already present under the new prefix are newer and are kept. An old key is removed only once
 * its value is safely stored, and the done-marker is written only when every step succeeded, so a
 * storage failure leaves the rest for the next start instead of losing it.
 */
import { BOOT_KEYS, SESSION_KEYS } from '../storage/keys';
import { listKeys, readString, removeKey, writeString } from '../storage/storage';

export const LEGACY_PREFIX = 'quillet:';
const NEW_PREFIX = 'vask:';
const MOVED_NAMES = ['user', 'watchlist', 'itemIdMap', 'watchlistId', 'folders', 'watchlist-height', 'dashboard-layout-v3'];
const DASHBOARD_FAMILY = 'dashboard:';

export interface LegacySession {
  accessToken: string;
  refreshToken: string;
  /** JSON text of the user record, when the old build kept one. */
  user: string | null;
}

/** Passes legacy tokens to the session store's persistence (never local storage). */
export type LegacySessionHandOver = (session: LegacySession) => void;

export interface MigrationResult {
  ran: boolean;
  movedKeys: string[];
  tokens: 'none' | 'handed-over' | 'dropped';
  complete: boolean;
}

export const MIGRATION_LOG_LINE = '[Vask] Migrated localStorage keys from quillet:* → vask:*';

function moveKey(oldKey: string, newKey: string): { moved: boolean; ok: boolean } {
  const value = readString(oldKey);
  if (value === null) return { moved: false, ok: true };
  if (readString(newKey) === null && !writeString(newKey, value)) return { moved: false, ok: false };
  removeKey(oldKey);
  return { moved: true, ok: readString(oldKey) === null };
}

export function migrateLegacyKeys(handOver?: LegacySessionHandOver): MigrationResult {
  const result: MigrationResult = { ran: false, movedKeys: [], tokens: 'none', complete: true };
  if (readString(BOOT_KEYS.legacyMigrationDone) === '1') return result;
  result.ran = true;

  // A vask session already exists: the old state is not this user's current state.
  if (readString(SESSION_KEYS.accessToken) === null) {
    const accessToken = readString(`${LEGACY_PREFIX}accessToken`);
    const refreshToken = readString(`${LEGACY_PREFIX}refreshToken`);
    if (accessToken !== null || refreshToken !== null) {
      if (handOver && accessToken && refreshToken) {
        try {
          handOver({ accessToken, refreshToken, user: readString(`${LEGACY_PREFIX}user`) });
          result.tokens = 'handed-over';
        } catch {
          result.tokens = 'dropped';
        }
      } else {
        result.tokens = 'dropped';
      }
      removeKey(`${LEGACY_PREFIX}accessToken`);
      removeKey(`${LEGACY_PREFIX}refreshToken`);
    }

    const familyNames = listKeys()
      .filter((key) => key.startsWith(`${LEGACY_PREFIX}${DASHBOARD_FAMILY}`))
      .map((key) => key.slice(LEGACY_PREFIX.length));
    for (const name of [...MOVED_NAMES, ...familyNames]) {
      const { moved, ok } = moveKey(`${LEGACY_PREFIX}${name}`, `${NEW_PREFIX}${name}`);
      if (moved) result.movedKeys.push(`${NEW_PREFIX}${name}`);
      if (!ok) result.complete = false;
    }
  }

  if (result.movedKeys.length > 0 || result.tokens !== 'none') console.info(MIGRATION_LOG_LINE);
  if (result.complete) writeString(BOOT_KEYS.legacyMigrationDone, '1');
  return result;
}
