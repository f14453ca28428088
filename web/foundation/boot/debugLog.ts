/**
 * Console lines prefixed "[Vask:<scope>]". Debug lines appear only when local storage holds
 * `vask.debug` = "1"; warnings and errors always appear.
 */
import { BOOT_KEYS } from '../storage/keys';
import { readFlag } from '../storage/storage';

function prefix(scope: string): string {
  return `[Vask:${scope}]`;
}

export function isDebugEnabled(): boolean {
  return readFlag(BOOT_KEYS.debug, '1');
}

export function debugLog(scope: string, message: string, details?: unknown): void {
  if (!isDebugEnabled()) return;
  if (details === undefined) console.info(prefix(scope), message);
  else console.info(prefix(scope), message, details);
}

export function debugWarn(scope: string, message: string, details?: unknown): void {
  if (details === undefined) console.warn(prefix(scope), message);
  else console.warn(prefix(scope), message, details);
}

export function debugError(scope: string, message: string, details?: unknown): void {
  if (details === undefined) console.error(prefix(scope), message);
  else console.error(prefix(scope), message, details);
}
