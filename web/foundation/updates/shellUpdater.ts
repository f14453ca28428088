/**
 * The shell's updater and process services, as the update store uses them. The updater answers a
 * check with the offered release and a handle to it; the download reports its progress as events
 * on a channel (an event name) the page picks for that download.
 */
import { invoke, listen } from '../shell/bridge';
import type { DownloadEvent } from './updateLogic';

export interface UpdateHandle {
  rid: number;
  version: string;
}

export interface UpdateOffer {
  handle: UpdateHandle;
  version: string;
  body: string | null;
  date: string | null;
}

export interface UpdaterBackend {
  /** The newer release on offer, or null when this version is current. */
  check(): Promise<UpdateOffer | null>;
  /** Downloads, verifies and installs; resolves once the new version is in place. */
  downloadAndInstall(handle: UpdateHandle, onEvent: (event: DownloadEvent) => void): Promise<void>;
  /** Ends this process and starts the installed version. */
  restart(): Promise<void>;
}

interface CheckAnswer {
  available: boolean;
  rid?: number;
  version?: string;
  body?: string | null;
  date?: string | null;
}

let nextChannel = 1;

export const shellUpdater: UpdaterBackend = {
  async check() {
    const answer = await invoke<CheckAnswer | null>('plugin:updater|check');
    if (!answer || !answer.available || typeof answer.rid !== 'number' || typeof answer.version !== 'string') return null;
    return {
      handle: { rid: answer.rid, version: answer.version },
      version: answer.version,
      body: answer.body ?? null,
      date: answer.date ?? null,
    };
  },

  async downloadAndInstall(handle, onEvent) {
    // Listening before the call: the first event may arrive before the call's answer.
    const channel = `updater:download/${Date.now()}-${nextChannel++}`;
    const unlisten = await listen<DownloadEvent>(channel, (event) => onEvent(event));
    try {
      await invoke('plugin:updater|download_and_install', { rid: handle.rid, channel });
    } finally {
      unlisten();
    }
  },

  async restart() {
    await invoke('plugin:process|restart');
  },
};
