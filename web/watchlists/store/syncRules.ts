/** How the queue treats a failed request: keep it for the next flush, count it done, or drop it. */
import { ApiError, isAbortError, isNetworkFailure, OfflineError } from '../../foundation/api';

export type FailureVerdict = 'retry' | 'cancel' | 'gone' | 'refused';

export function classifyFailure(error: unknown): FailureVerdict {
  if (isAbortError(error)) return 'cancel';
  if (error instanceof OfflineError || isNetworkFailure(error)) return 'retry';
  if (error instanceof ApiError) {
    if (error.status === 404) return 'gone';
    if (error.status >= 500 || error.status === 429 || error.status === 401 || error.status === 408) return 'retry';
    return 'refused';
  }
  // An unknown failure (a parser bug, a dropped connection seen as TypeError) is retried later.
  return 'retry';
}
