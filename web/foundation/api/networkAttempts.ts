/**
 * Runs one request with retries on transport failures only: after 500 ms and after 1000 ms,
 * three attempts in all. Aborts and every other error end at once. Each attempt first checks that
 * the session it was started for is still current.
 */
import { delay } from './delay';
import { NetworkFailureError, isAbortError, isTransportError } from './errors';
import type { SessionAssertion } from './sessionGeneration';

export const NETWORK_RETRY_DELAYS_MS: readonly number[] = [500, 1000];

export async function withNetworkRetries<T>(
  attempt: () => Promise<T>,
  assert: SessionAssertion,
  delays: readonly number[] = NETWORK_RETRY_DELAYS_MS,
): Promise<T> {
  let lastError: unknown;
  for (let i = 0; i <= delays.length; i++) {
    assert();
    try {
      return await attempt();
    } catch (error) {
      if (isAbortError(error) || !isTransportError(error)) throw error;
      lastError = error;
    }
    const wait = delays[i];
    if (wait !== undefined) await delay(wait);
  }
  throw new NetworkFailureError(lastError);
}
