/**
 * Whether the first-run desk step is behind the user: its flag is set, or the account already
 * keeps a desk of its own (any desk other than the ones every account starts with).
 */
import { ONBOARDING_KEYS, WORKSPACE_KEYS } from '../storage/keys';
import { readString } from '../storage/storage';

/** Names of the desks the application makes by itself; compared trimmed, ignoring case. */
const STARTER_DESK_NAMES = ['macro desk', 'crypto trader', 'today'];

function storedDeskNames(text: string | null): string[] {
  if (text === null) return [];
  try {
    const parsed: unknown = JSON.parse(text);
    if (!Array.isArray(parsed)) return [];
    return parsed.flatMap((entry) =>
      typeof entry === 'object' && entry !== null && typeof (entry as { name?: unknown }).name === 'string' ? [(entry as { name: string }).name] : [],
    );
  } catch {
    return [];
  }
}

export function deskStepDone(flag: string | null, workspacesText: string | null): boolean {
  if (flag === '1') return true;
  return storedDeskNames(workspacesText).some((name) => !STARTER_DESK_NAMES.includes(name.trim().toLowerCase()));
}

export function isDeskPickerCompleted(): boolean {
  return deskStepDone(readString(ONBOARDING_KEYS.onboardingTemplateShown), readString(WORKSPACE_KEYS.workspaces));
}
