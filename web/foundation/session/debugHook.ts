/**
 * A console handle for diagnosing sessions during development and browser tests. It exists only
 * when the debug flag `vask.debug` is "1" and the page is served from this machine (the desktop
 * shell serves its page from its own scheme, so it never appears there). It never exposes tokens.
 */
import { apiClient } from '../api/apiClient';
import { BOOT_KEYS } from '../storage/keys';
import { readFlag } from '../storage/storage';

const LOOPBACK_HOSTS: ReadonlySet<string> = new Set(['localhost', '127.0.0.1', '[::1]']);

export interface SessionDebugHandle {
  /** A GET through the API client, never shared with other requests. */
  get(path: string): Promise<unknown>;
  /** Who is signed in, without any token. */
  summary(): { isAuthenticated: boolean; isInitialized: boolean; userId: string | null; hasTokens: boolean };
}

declare global {
  interface Window {
    __vaskSessionDebug?: SessionDebugHandle;
  }
}

export function installSessionDebugHook(summary: SessionDebugHandle['summary']): void {
  if (typeof window === 'undefined') return;
  if (!readFlag(BOOT_KEYS.debug, '1') || !LOOPBACK_HOSTS.has(window.location.hostname)) return;
  window.__vaskSessionDebug = {
    get: (path) => apiClient.get(path, { noStore: true }),
    summary,
  };
}
