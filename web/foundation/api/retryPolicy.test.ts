import { describe, expect, it } from 'vitest';
import { parseRetryAfter, streamRetryDelay } from './retryPolicy';

const NOW = Date.parse('2025-03-01T12:00:00Z');

describe('streamRetryDelay', () => {
  it.each([
    [429, '2', 0, 2000],
    [429, '30', 0, 30000],
    [429, '31', 0, null],
    [429, '45', 0, null],
    [429, null, 0, null],
    [429, 'soon', 0, null],
    [429, '1.5', 0, null],
    [429, 'Sat, 01 Mar 2025 12:00:10 GMT', 0, 10000],
    [429, 'Sat, 01 Mar 2025 11:59:00 GMT', 0, 0],
    [429, 'Sat, 01 Mar 2025 12:01:00 GMT', 0, null],
    [408, null, 0, 3000],
    [400, null, 0, null],
    [404, null, 1, null],
    [500, null, 0, 3000],
    [503, null, 4, 3000],
    [503, null, 5, null],
    [429, '2', 5, null],
  ])('status %i, Retry-After %j, attempt %i → %j', (status, retryAfter, attempt, expected) => {
    expect(streamRetryDelay(status, retryAfter, attempt, NOW)).toBe(expected);
  });
});

describe('parseRetryAfter', () => {
  it('reads whole seconds and HTTP dates', () => {
    expect(parseRetryAfter(' 3 ', NOW)).toBe(3000);
    expect(parseRetryAfter('Sat, 01 Mar 2025 12:00:05 GMT', NOW)).toBe(5000);
    expect(parseRetryAfter('', NOW)).toBeNull();
  });
});
