/**
 * The pure parts of the update flow: how a failure reads, which failures are the network's, and
 * how the updater's download events turn into a percentage.
 */

export type UpdateStatus = 'idle' | 'checking' | 'available' | 'downloading' | 'ready';

/** What the shell's updater sends while it downloads a package. */
export type DownloadEvent =
  | { event: 'Started'; data: { contentLength: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

/** The error's message, the string itself, or its JSON text. */
export function errorMessage(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (typeof error === 'string') return error;
  try {
    return JSON.stringify(error) ?? String(error);
  } catch {
    return String(error);
  }
}

const NETWORK_FAILURE =
  /error sending request for url|network error|timed? ?out|connection (refused|reset|closed)|dns|failed to fetch|ENOTFOUND|ECONNREFUSED/i;

/** Failures of the connection rather than of the release: not worth an error report. */
export function isNetworkFailure(message: string): boolean {
  return NETWORK_FAILURE.test(message);
}

export interface DownloadProgress {
  downloaded: number;
  /** 0 when the server did not say how large the package is. */
  total: number;
  /** 0–100. */
  percent: number;
  finished: boolean;
}

export const NO_PROGRESS: DownloadProgress = { downloaded: 0, total: 0, percent: 0, finished: false };

/** Folds one download event into the progress; an unknown total keeps the percentage at 0 until the end. */
export function applyDownloadEvent(progress: DownloadProgress, event: DownloadEvent): DownloadProgress {
  switch (event.event) {
    case 'Started':
      return { ...progress, total: Math.max(0, event.data.contentLength ?? 0) };
    case 'Progress': {
      const downloaded = progress.downloaded + Math.max(0, event.data.chunkLength);
      const percent = progress.total > 0 ? Math.min(100, Math.round((downloaded / progress.total) * 100)) : progress.percent;
      return { ...progress, downloaded, percent };
    }
    case 'Finished':
      return { ...progress, percent: 100, finished: true };
  }
}
