/**
 * Per-path 401 circuit breaker. A path that keeps answering 401 even though the session was
 * refreshed is blocked for a growing time (30 s, 60 s, 120 s… at most 15 min), and the fourth trip
 * asks for a sign-out.
 *
 * Only separate failures count: a request that was already in flight when the path's last 401 was
 * counted adds nothing. When a token expires, every request in flight answers 401 at once; those
 * are one event (they all wait for the same refresh), not a path that keeps failing.
 */

export const BREAKER_THRESHOLD = 3;
export const BREAKER_BASE_BLOCK_MS = 30_000;
export const BREAKER_MAX_BLOCK_MS = 15 * 60_000;
export const BREAKER_SIGN_OUT_TRIPS = 4;

export type Record401Result = 'ignored' | 'counted' | 'tripped' | 'sign-out';

export class CircuitBreaker {
  private readonly counts = new Map<string, number>();
  private readonly blockedUntil = new Map<string, number>();
  private readonly trips = new Map<string, number>();
  private readonly lastCountedAt = new Map<string, number>();
  private tick = 0;

  /** A stamp taken when a request is sent; passed back with its 401. */
  stamp(): number {
    this.tick += 1;
    return this.tick;
  }

  /** True while the path is blocked. The first call after a block ends forgets count and block. */
  isBlocked(path: string, now: number): boolean {
    const until = this.blockedUntil.get(path);
    if (until === undefined) return false;
    if (now < until) return true;
    this.blockedUntil.delete(path);
    this.counts.delete(path);
    return false;
  }

  record401(path: string, sentStamp: number, now: number): Record401Result {
    const last = this.lastCountedAt.get(path);
    if (last !== undefined && sentStamp < last) return 'ignored';
    this.lastCountedAt.set(path, this.stamp());
    const count = (this.counts.get(path) ?? 0) + 1;
    this.counts.set(path, count);
    if (count < BREAKER_THRESHOLD) return 'counted';
    const trips = (this.trips.get(path) ?? 0) + 1;
    this.trips.set(path, trips);
    const block = Math.min(BREAKER_BASE_BLOCK_MS * 2 ** (trips - 1), BREAKER_MAX_BLOCK_MS);
    this.blockedUntil.set(path, now + block);
    return trips >= BREAKER_SIGN_OUT_TRIPS ? 'sign-out' : 'tripped';
  }

  /** A non-401 answer for the path clears all it knew about the path. */
  recordSuccess(path: string): void {
    this.counts.delete(path);
    this.blockedUntil.delete(path);
    this.trips.delete(path);
    this.lastCountedAt.delete(path);
  }

  clear(): void {
    this.counts.clear();
    this.blockedUntil.clear();
    this.trips.clear();
    this.lastCountedAt.clear();
  }
}
