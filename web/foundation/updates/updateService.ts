/**
 * The seam between the boot code and the application updater. The updater registers itself here
 * when it loads; until one is registered (and always outside the shell) checks do nothing and an
 * update on request answers false, so callers fall back to the download page.
 */
import { translate } from '../i18n/translate';
import { showToast } from '../toasts/showToast';
import type { ToastRequest } from '../toasts/toastQueue';
import { outcomeToast, type CheckOutcome } from './checkOutcome';
import { errorMessage } from './updateLogic';

export interface UpdateService {
  /** Resolves with how the check ended; a service that does not say counts as up to date. */
  checkForUpdates(): Promise<CheckOutcome | void>;
  /** Starts installing a pending update; true when one is on its way. */
  updateOnRequest(): Promise<boolean>;
}

let service: UpdateService | null = null;

export function registerUpdateService(next: UpdateService | null): void {
  service = next;
}

async function runCheck(): Promise<CheckOutcome> {
  if (!service) return { kind: 'unsupported' };
  try {
    return (await service.checkForUpdates()) ?? { kind: 'upToDate' };
  } catch (err) {
    console.warn('[Vask:updates] check failed', err);
    return { kind: 'failed', message: errorMessage(err) };
  }
}

/** The background check (after sign-in): its only visible result is the update banner. */
export async function checkForUpdates(): Promise<void> {
  await runCheck();
}

/** A check the user asked for (the menu item): whatever happens, a toast says how it ended. */
export async function checkForUpdatesOnRequest(notify: (request: ToastRequest) => void = showToast): Promise<CheckOutcome> {
  const outcome = await runCheck();
  notify(outcomeToast(outcome, translate));
  return outcome;
}

export async function updateOnRequest(): Promise<boolean> {
  if (!service) return false;
  try {
    return await service.updateOnRequest();
  } catch {
    return false;
  }
}
