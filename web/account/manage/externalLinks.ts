/**
 * Links of the account pages that leave the application: inside the desktop shell they go
 * through its opener (which accepts web and mail links); in a browser the link's own default
 * action runs.
 */
import type { MouseEvent } from 'react';
import { invoke, isInShell } from '../../foundation/shell/bridge';

export function openThroughShell(event: MouseEvent<HTMLAnchorElement>, url: string): void {
  if (!isInShell()) return;
  event.preventDefault();
  invoke('plugin:opener|open_url', { url }).catch((error: unknown) =>
    console.warn('[Vask:links] the opener refused the link', error instanceof Error ? error.message : error),
  );
}
