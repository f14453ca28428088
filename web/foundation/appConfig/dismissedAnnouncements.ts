/** Ids of announcements the user dismissed for good, kept across restarts. */
import { BOOT_KEYS } from '../storage/keys';
import { readJson, writeJson } from '../storage/storage';

function isIdList(value: unknown): value is string[] {
  return Array.isArray(value) && value.every((id) => typeof id === 'string');
}

export function readDismissedAnnouncements(): Set<string> {
  return new Set(readJson(BOOT_KEYS.dismissedAnnouncements, isIdList) ?? []);
}

export function writeDismissedAnnouncements(ids: ReadonlySet<string>): void {
  writeJson(BOOT_KEYS.dismissedAnnouncements, [...ids]);
}
