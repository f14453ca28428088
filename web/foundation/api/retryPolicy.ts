/** When a failed stream request is tried again, and after how long. */

export const STREAM_MAX_ATTEMPTS = 5;
export const STREAM_RETRY_DELAY_MS = 3000;
export const RETRY_AFTER_LIMIT_MS = 30_000;

/** Milliseconds until the Retry-After value, or null when it is missing or unreadable. */
export function parseRetryAfter(value: string | null | undefined, now: number): number | null {
  if (value === null || value === undefined) return null;
  const text = value.trim();
  if (text === '') return null;
  if (/^\d+$/.test(text)) return Number(text) * 1000;
  // HTTP dates start with the day name ("Sun, 06 Nov 1994 08:49:37 GMT"); anything else, such as
  // "1.5", is unreadable even where the date parser would guess a date from it.
  if (!/^[A-Za-z]{3}\b/.test(text)) return null;
  const at = Date.parse(text);
  if (Number.isNaN(at)) return null;
  return Math.max(0, at - now);
}

/** The wait before the next attempt, or null for no retry. `attempt` counts from 0. */
export function streamRetryDelay(status: number, retryAfter: string | null, attempt: number, now: number): number | null {
  if (attempt >= STREAM_MAX_ATTEMPTS) return null;
  if (status === 429) {
    const wait = parseRetryAfter(retryAfter, now);
    if (wait === null || wait > RETRY_AFTER_LIMIT_MS) return null;
    return wait;
  }
  if (status === 408) return STREAM_RETRY_DELAY_MS;
  if (status >= 400 && status <= 499) return null;
  if (status >= 500) return STREAM_RETRY_DELAY_MS;
  return null;
}
