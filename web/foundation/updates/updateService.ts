/**
 * The seam between the boot code and the application updater. The updater registers itself here
 * when it loads; until one is registered (and always outside the shell) checks do nothing and an
 * update on request answers false, so callers fall back to the download page.
 */

export interface UpdateService {
  checkForUpdates(): Promise<void>;
  /** Starts installing a pending update; true when one is on its way. */
  updateOnRequest(): Promise<boolean>;
}

let service: UpdateService | null = null;

export function registerUpdateService(next: UpdateService | null): void {
  service = next;
}

export async function checkForUpdates(): Promise<void> {
  if (!service) return;
  try {
    await service.checkForUpdates();
  } catch (err) {
    console.warn('[Vask:updates] check failed', err);
  }
}

export async function updateOnRequest(): Promise<boolean> {
  if (!service) return false;
  try {
    return await service.updateOnRequest();
  } catch {
    return false;
  }
}
