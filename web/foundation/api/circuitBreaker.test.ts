import { describe, expect, it } from 'vitest';
import { CircuitBreaker } from './circuitBreaker';

/** One separate failing request: sent, then answered 401. */
function fail(breaker: CircuitBreaker, path: string, now: number) {
  return breaker.record401(path, breaker.stamp(), now);
}

describe('CircuitBreaker', () => {
  it('blocks after three separate 401s, with doubling blocks and a sign-out at the fourth trip', () => {
    const b = new CircuitBreaker();
    let now = 0;
    const blocks: number[] = [];
    const results: string[] = [];
    for (let trip = 0; trip < 4; trip++) {
      results.push(fail(b, '/x', now), fail(b, '/x', now), fail(b, '/x', now));
      const start = now;
      while (b.isBlocked('/x', now)) now += 1000;
      blocks.push(now - start);
    }
    expect(blocks).toEqual([30000, 60000, 120000, 240000]);
    expect(results.filter((r) => r === 'tripped')).toHaveLength(3);
    expect(results.at(-1)).toBe('sign-out');
  });

  it('counts requests that were already in flight at the last counted 401 only once', () => {
    const b = new CircuitBreaker();
    const stamps = [b.stamp(), b.stamp(), b.stamp(), b.stamp(), b.stamp()];
    expect(stamps.map((s) => b.record401('/x', s, 0))).toEqual(['counted', 'ignored', 'ignored', 'ignored', 'ignored']);
    expect(b.isBlocked('/x', 0)).toBe(false);
  });

  it('keeps paths apart and forgets a path after a success', () => {
    const b = new CircuitBreaker();
    fail(b, '/a', 0);
    fail(b, '/a', 0);
    fail(b, '/b', 0);
    b.recordSuccess('/a');
    fail(b, '/a', 0);
    expect(fail(b, '/a', 0)).toBe('counted');
    expect(fail(b, '/b', 0)).toBe('counted');
    expect(fail(b, '/b', 0)).toBe('tripped');
    expect(b.isBlocked('/a', 0)).toBe(false);
    expect(b.isBlocked('/b', 0)).toBe(true);
  });
});
