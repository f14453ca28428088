/** The time and timer functions the data toolkit runs on; tests hand in their own. */
export interface DataClock {
  now(): number;
  setInterval(run: () => void, ms: number): unknown;
  clearInterval(handle: unknown): void;
}

/** Visibility of the page: hidden ticks are skipped, and a return to sight can refresh stale data. */
export interface VisibilitySource {
  isHidden(): boolean;
  /** Calls `listener` whenever the page becomes visible again; returns the unsubscribe. */
  onVisible(listener: () => void): () => void;
}

export const systemClock: DataClock = {
  now: () => Date.now(),
  setInterval: (run, ms) => globalThis.setInterval(run, ms),
  clearInterval: (handle) => globalThis.clearInterval(handle as ReturnType<typeof setInterval>),
};

export const documentVisibility: VisibilitySource = {
  isHidden: () => typeof document !== 'undefined' && document.visibilityState === 'hidden',
  onVisible(listener) {
    if (typeof document === 'undefined') return () => {};
    const handler = () => {
      if (document.visibilityState === 'visible') listener();
    };
    document.addEventListener('visibilitychange', handler);
    return () => document.removeEventListener('visibilitychange', handler);
  },
};
