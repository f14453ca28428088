/**
 * A session restored while the server could not be asked stays signed in, unvalidated, and is
 * checked again: when the device comes back online, and on a growing timer (15 s, 30 s, 60 s…
 * at most 5 min) for a server that was down while the network was fine.
 */
export const REVALIDATE_BASE_MS = 15_000;
export const REVALIDATE_MAX_MS = 300_000;

export function revalidationDelay(attempt: number): number {
  return Math.min(REVALIDATE_BASE_MS * 2 ** attempt, REVALIDATE_MAX_MS);
}

export class RevalidationTimer {
  private timer: ReturnType<typeof setTimeout> | null = null;
  private attempt = 0;

  /** Runs `task` after the next delay, unless a run is already waiting. */
  schedule(task: () => void): void {
    if (this.timer !== null) return;
    const wait = revalidationDelay(this.attempt);
    this.attempt += 1;
    this.timer = setTimeout(() => {
      this.timer = null;
      task();
    }, wait);
  }

  /** Runs nothing more and starts again from the shortest delay next time. */
  cancel(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    this.attempt = 0;
  }

  get pending(): boolean {
    return this.timer !== null;
  }
}
