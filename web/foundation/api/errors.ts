/** Error types shared by every caller of the API server. */
import { apiErrorMessage } from './errorDetail';
import { genericFailureText, offlineText } from './messages';

export type ApiMethod = 'GET' | 'POST' | 'PUT' | 'PATCH' | 'DELETE' | 'SSE';

export interface ApiErrorInit {
  status: number;
  path: string;
  method: ApiMethod;
  detail?: string;
  code?: string;
  cause?: unknown;
}

/** A failed API request. `message` is always safe to show; `detail` is the raw server text. */
export class ApiError extends Error {
  readonly status: number;
  readonly path: string;
  readonly method: ApiMethod;
  readonly detail?: string;
  readonly code?: string;

  constructor(init: ApiErrorInit) {
    super(apiErrorMessage(init.status, init.detail, genericFailureText()), init.cause === undefined ? undefined : { cause: init.cause });
    this.name = 'ApiError';
    this.status = init.status;
    this.path = init.path;
    this.method = init.method;
    if (init.detail !== undefined) this.detail = init.detail;
    if (init.code !== undefined) this.code = init.code;
  }
}

/** Raised before any network activity while the device is offline. */
export class OfflineError extends Error {
  constructor() {
    super(offlineText());
    this.name = 'OfflineError';
  }
}

/** Every network attempt failed; `cause` is the last transport error. */
export class NetworkFailureError extends Error {
  constructor(cause: unknown) {
    super(genericFailureText(), { cause });
    this.name = 'NetworkFailureError';
  }
}

/** Transport-level failures (fetch rejects with a TypeError when no answer arrives). */
export function isTransportError(error: unknown): error is TypeError {
  return error instanceof TypeError;
}

/** True for an offline error and for failures caused by the network; callers pick "offline" wording. */
export function isNetworkFailure(error: unknown): boolean {
  if (error instanceof OfflineError) return true;
  if (isTransportError(error)) return true;
  const cause = error instanceof Error ? (error as Error & { cause?: unknown }).cause : undefined;
  return isTransportError(cause);
}

export function isAbortError(error: unknown): boolean {
  return typeof error === 'object' && error !== null && (error as { name?: unknown }).name === 'AbortError';
}

export const SESSION_CHANGED_MESSAGE = 'Authentication session changed';

export function sessionChangedError(): DOMException {
  return new DOMException(SESSION_CHANGED_MESSAGE, 'AbortError');
}
