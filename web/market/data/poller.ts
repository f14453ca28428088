/**
 * A poll shared by reference count: every component that shows the data acquires it and releases
 * it on unmount. The first acquire starts the timer (and runs at once when asked to); the last
 * release stops it. Ticks are skipped while the page is hidden, and with `staleAfterMs` a return
 * to sight runs the poll when the last run is older than that.
 */
import { documentVisibility, systemClock, type DataClock, type VisibilitySource } from './clock';

export interface PollerOptions {
  intervalMs: number;
  run: () => void | Promise<unknown>;
  /** Run once on the first acquire (default true). */
  runOnStart?: boolean;
  /** Skip ticks while the page is hidden (default true). */
  skipWhenHidden?: boolean;
  /** On becoming visible, run when the last run started longer ago than this. */
  staleAfterMs?: number;
  clock?: DataClock;
  visibility?: VisibilitySource;
}

export interface Poller {
  /** Registers a user; the returned function releases it (calling it twice releases once). */
  acquire(): () => void;
  readonly users: number;
  readonly running: boolean;
  /** Runs the poll now, whatever the timer. */
  runNow(): void;
}

export function createPoller(options: PollerOptions): Poller {
  const clock = options.clock ?? systemClock;
  const visibility = options.visibility ?? documentVisibility;
  const skipWhenHidden = options.skipWhenHidden ?? true;
  let users = 0;
  let timer: unknown = null;
  let stopVisible: (() => void) | null = null;
  let lastRunAt = -Infinity;

  const runNow = () => {
    lastRunAt = clock.now();
    try {
      const result = options.run();
      // A poll's failure is its owner's business (it keeps its last data); never an unhandled rejection.
      if (result && typeof (result as Promise<unknown>).catch === 'function') (result as Promise<unknown>).catch(() => {});
    } catch {
      // Same as above for a poll that throws synchronously.
    }
  };

  const tick = () => {
    if (skipWhenHidden && visibility.isHidden()) return;
    runNow();
  };

  const start = () => {
    timer = clock.setInterval(tick, options.intervalMs);
    if (options.staleAfterMs !== undefined) {
      const staleAfter = options.staleAfterMs;
      stopVisible = visibility.onVisible(() => {
        if (clock.now() - lastRunAt > staleAfter) runNow();
      });
    }
    if (options.runOnStart ?? true) runNow();
  };

  const stop = () => {
    if (timer !== null) clock.clearInterval(timer);
    timer = null;
    stopVisible?.();
    stopVisible = null;
  };

  return {
    acquire() {
      users += 1;
      if (users === 1) start();
      let released = false;
      return () => {
        if (released) return;
        released = true;
        users -= 1;
        if (users === 0) stop();
      };
    },
    get users() {
      return users;
    },
    get running() {
      return timer !== null;
    },
    runNow,
  };
}
