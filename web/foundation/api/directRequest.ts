/**
 * Single JSON requests that bypass the client's retry and refresh machinery: the session calls
 * (refresh, me, logout, sign-in) go straight to the transport with their own time limits.
 */
import { isAbortError } from './errors';
import { apiUrl, commonHeaders } from './requestHeaders';
import { shellFetch } from './shellFetch';

/** A non-2xx answer: `status` is the HTTP status, the message the reply's `message` or `error`. */
export class HttpStatusError extends Error {
  constructor(
    readonly status: number,
    message: string,
    readonly body: unknown,
  ) {
    super(message);
    this.name = 'HttpStatusError';
  }
}

export const TIMEOUT_MESSAGE = 'Request timed out';

export function timeoutError(): DOMException {
  return new DOMException(TIMEOUT_MESSAGE, 'TimeoutError');
}

export interface DirectRequestOptions {
  method: 'GET' | 'POST' | 'PUT' | 'PATCH' | 'DELETE';
  body?: unknown;
  bearer?: string | null;
  timeoutMs?: number;
  /** Lets the request outlive the page (sign-out before a reload). */
  keepalive?: boolean;
  signal?: AbortSignal;
}

function failureMessage(status: number, body: unknown): string {
  if (body && typeof body === 'object') {
    const { message, error } = body as { message?: unknown; error?: unknown };
    if (typeof message === 'string' && message.trim() !== '') return message;
    if (typeof error === 'string' && error.trim() !== '') return error;
  }
  return `Request failed: ${status}`;
}

function parseBody(text: string): unknown {
  if (text.trim() === '') return null;
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

/** Sends the request and resolves with the parsed JSON reply (null for an empty one). */
export async function requestJson<T = unknown>(path: string, options: DirectRequestOptions): Promise<T> {
  const controller = new AbortController();
  let timedOut = false;
  const timer =
    options.timeoutMs === undefined
      ? undefined
      : setTimeout(() => {
          timedOut = true;
          controller.abort();
        }, options.timeoutMs);
  const onCallerAbort = () => controller.abort();
  options.signal?.addEventListener('abort', onCallerAbort, { once: true });
  if (options.signal?.aborted) controller.abort();

  try {
    const init: RequestInit = {
      method: options.method,
      headers: commonHeaders(options.bearer ?? null),
      signal: controller.signal,
    };
    if (options.body !== undefined) init.body = JSON.stringify(options.body);
    if (options.keepalive) init.keepalive = true;
    const response = await shellFetch(apiUrl(path), init);
    const text = await response.text();
    const body = parseBody(text);
    if (!response.ok) throw new HttpStatusError(response.status, failureMessage(response.status, body), body);
    if (body === undefined) throw new HttpStatusError(response.status, 'The server sent an unreadable reply', null);
    return body as T;
  } catch (error) {
    if (timedOut && (isAbortError(error) || error instanceof TypeError)) throw timeoutError();
    throw error;
  } finally {
    if (timer !== undefined) clearTimeout(timer);
    options.signal?.removeEventListener('abort', onCallerAbort);
  }
}
