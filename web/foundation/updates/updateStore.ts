/**
 * `UpdateStore`: where the desktop update flow stands (idle → checking → available →
 * downloading → ready → restart) and its operations. The shell's updater does the work; this
 * store decides when, keeps what the page shows, and never lets a failure interrupt the user:
 * the flow falls back to "idle" with the message in `error`.
 */
import { create, type StoreApi, type UseBoundStore } from 'zustand';
import { distributionId } from '../config/distribution';
import { reportError } from '../errorReporting/errorReporting';
import type { ErrorReportContext } from '../errorReporting/types';
import { isInShell } from '../shell/bridge';
import type { CheckOutcome } from './checkOutcome';
import { shellUpdater, type UpdateHandle, type UpdaterBackend } from './shellUpdater';
import { applyDownloadEvent, errorMessage, isNetworkFailure, NO_PROGRESS, type UpdateStatus } from './updateLogic';
import { registerUpdateService } from './updateService';

export interface UpdateState {
  status: UpdateStatus;
  availableVersion: string | null;
  releaseNotes: string | null;
  /** 0–100. */
  downloadProgress: number;
  error: string | null;
  /** The updater's handle on the offered update, kept for the installation. */
  handle: UpdateHandle | null;
  /** Never rejects: a failure ends in "idle" with `error` set, and in a `failed` outcome. */
  checkForUpdates: () => Promise<CheckOutcome>;
  downloadAndInstall: () => Promise<void>;
  dismiss: () => void;
}

export type UpdateStore = UseBoundStore<StoreApi<UpdateState>>;

export interface UpdateStoreDeps {
  backend: UpdaterBackend;
  inShell: () => boolean;
  /** Store builds of Windows update through their store. */
  isMicrosoftStoreBuild: () => boolean;
  report: (error: unknown, context: ErrorReportContext) => void;
}

const updaterContext = (op: string): ErrorReportContext => ({ tags: { feature: 'updater', op } });

export function createUpdateStore(deps: UpdateStoreDeps): UpdateStore {
  return create<UpdateState>((set, get) => ({
    status: 'idle',
    availableVersion: null,
    releaseNotes: null,
    downloadProgress: 0,
    error: null,
    handle: null,

    checkForUpdates: async () => {
      if (deps.isMicrosoftStoreBuild() || !deps.inShell()) {
        set({ status: 'idle', error: null });
        return { kind: 'unsupported' };
      }
      const { status } = get();
      if (status === 'checking') return { kind: 'busy', installing: false };
      if (status === 'downloading' || status === 'ready') return { kind: 'busy', installing: true };
      set({ status: 'checking', error: null, availableVersion: null, handle: null });
      try {
        const offer = await deps.backend.check();
        if (offer) {
          set({ status: 'available', availableVersion: offer.version, releaseNotes: offer.body ?? null, handle: offer.handle });
          return { kind: 'available', version: offer.version };
        }
        set({ status: 'idle' });
        return { kind: 'upToDate' };
      } catch (error) {
        const message = errorMessage(error);
        console.warn('[Updater] check failed:', message);
        if (!isNetworkFailure(message)) deps.report(error, updaterContext('check'));
        set({ status: 'idle', error: message });
        return { kind: 'failed', message };
      }
    },

    downloadAndInstall: async () => {
      set({ status: 'downloading', downloadProgress: 0 });
      try {
        let handle = get().handle;
        if (!handle) {
          const offer = await deps.backend.check();
          if (!offer) {
            set({ status: 'idle' });
            return;
          }
          handle = offer.handle;
          set({ availableVersion: offer.version, releaseNotes: offer.body ?? null, handle });
        }
        let progress = NO_PROGRESS;
        await deps.backend.downloadAndInstall(handle, (event) => {
          progress = applyDownloadEvent(progress, event);
          if (progress.finished) set({ status: 'ready', downloadProgress: 100 });
          else set({ downloadProgress: progress.percent });
        });
        await deps.backend.restart();
      } catch (error) {
        const message = errorMessage(error);
        console.warn('[Updater] install failed:', message);
        deps.report(error, updaterContext('download_and_install'));
        set({ status: 'idle', error: message });
      }
    },

    dismiss: () => set({ status: 'idle', availableVersion: null, releaseNotes: null, error: null, handle: null }),
  }));
}

/**
 * Used by the forced-update notice: true when an installation is on its way (started here when an
 * update is available), false otherwise so the notice falls back to its download link.
 */
export async function updateOnRequestWith(store: UpdateStore): Promise<boolean> {
  try {
    await store.getState().checkForUpdates();
    const { status } = store.getState();
    if (status === 'available') {
      void store.getState().downloadAndInstall();
      return true;
    }
    return status === 'downloading' || status === 'ready';
  } catch {
    return false;
  }
}

export const useUpdateStore: UpdateStore = createUpdateStore({
  backend: shellUpdater,
  inShell: isInShell,
  isMicrosoftStoreBuild: () => distributionId === 'win_msstore',
  report: reportError,
});

export function updateOnRequest(): Promise<boolean> {
  return updateOnRequestWith(useUpdateStore);
}

// The boot code's triggers (the menu item, sign-in) and the forced-update notice reach the store
// through this seam.
registerUpdateService({ checkForUpdates: () => useUpdateStore.getState().checkForUpdates(), updateOnRequest });
