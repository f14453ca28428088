/** Deferral to idle time, so analytics work never competes with interaction. */

type IdleCallback = (cb: () => void, options?: { timeout: number }) => number;

/**
 * Runs the task in an idle callback (bounded by `timeoutMs`), or in the next micro-task where
 * idle callbacks are missing. The task's errors are swallowed: analytics never surfaces one.
 */
export function runWhenIdle(task: () => void, timeoutMs: number): void {
  const safe = (): void => {
    try {
      task();
    } catch {
      /* analytics failures stay silent */
    }
  };
  const idle = (globalThis as { requestIdleCallback?: IdleCallback }).requestIdleCallback;
  if (typeof idle === 'function') {
    idle(safe, { timeout: timeoutMs });
    return;
  }
  queueMicrotask(safe);
}
