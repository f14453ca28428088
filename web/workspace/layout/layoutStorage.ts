/**
 * Storage access for the saved dock layout. Unlike the general storage helper, failures are not
 * swallowed here: the restore must know when storage could not be read, because a layout it could
 * not read must never be overwritten.
 */

export interface LayoutStorage {
  /** Throws when storage cannot be read. */
  read(key: string): string | null;
  /** Throws when the value could not be stored. */
  write(key: string, value: string): void;
  /** Throws when storage cannot be reached. */
  remove(key: string): void;
}

export const browserLayoutStorage: LayoutStorage = {
  read: (key) => window.localStorage.getItem(key),
  write: (key, value) => window.localStorage.setItem(key, value),
  remove: (key) => window.localStorage.removeItem(key),
};
