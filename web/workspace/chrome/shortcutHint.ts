/**
 * The "Press ⌘? for shortcuts" badge: offered during the first three application starts, until
 * dismissed for good. The start count rises once per page load.
 */
import { CHROME_KEYS } from '../../foundation/storage/keys';
import { readFlag, readString, writeFlag, writeString } from '../../foundation/storage/storage';

export const HINT_STARTS = 3;

/** The start count after this start, from the stored text. */
export function nextHintStart(stored: string | null): number {
  const previous = stored !== null && /^\d+$/.test(stored) ? Number(stored) : 0;
  return previous + 1;
}

export function hintOffered(start: number, dismissed: boolean, touchOnly: boolean): boolean {
  return !dismissed && !touchOnly && start <= HINT_STARTS;
}

let thisStart: number | null = null;

/** Counts this page load once and tells whether the hint is offered in it. */
export function hintOfferedThisStart(touchOnly: boolean): boolean {
  if (thisStart === null) {
    thisStart = nextHintStart(readString(CHROME_KEYS.cheatSheetHintSessions));
    writeString(CHROME_KEYS.cheatSheetHintSessions, String(thisStart));
  }
  return hintOffered(thisStart, readFlag(CHROME_KEYS.cheatSheetHintDismissed, 'true'), touchOnly);
}

export function dismissHint(): void {
  writeFlag(CHROME_KEYS.cheatSheetHintDismissed, true, 'true');
}
