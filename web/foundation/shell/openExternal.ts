/**
 * Opens a link in the system browser. Only http(s) addresses are opened: inside the shell through
 * its opener, in a browser as a new tab without access back to this page.
 */
import { invoke, isInShell } from './bridge';

export function isWebUrl(value: unknown): value is string {
  if (typeof value !== 'string' || value.trim() === '') return false;
  try {
    const url = new URL(value);
    return url.protocol === 'https:' || url.protocol === 'http:';
  } catch {
    return false;
  }
}

/** Resolves true when the link was handed to the browser. */
export async function openExternalUrl(url: string): Promise<boolean> {
  if (!isWebUrl(url)) return false;
  if (isInShell()) {
    try {
      await invoke('plugin:opener|open_url', { url });
      return true;
    } catch (err) {
      console.warn('[Vask:links] the opener refused the link', err instanceof Error ? err.message : err);
      return false;
    }
  }
  // With "noopener" window.open returns null even on success, so only a thrown error counts.
  try {
    window.open(url, '_blank', 'noopener,noreferrer');
    return true;
  } catch {
    return false;
  }
}
