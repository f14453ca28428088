/**
 * The one way to reach the API server. Every method shares the headers, the per-session
 * cancellation, the refresh-and-retry path, the error type and the limits.
 */
import { ConcurrencyGate } from './concurrencyGate';
import { ApiError, NetworkFailureError, isAbortError, isTransportError, type ApiMethod } from './errors';
import { withNetworkRetries } from './networkAttempts';
import { apiUrl, commonHeaders } from './requestHeaders';
import {
  answerAfter401,
  breaker,
  checkReachable,
  inFlight,
  onSessionReset,
  randomRequestId,
  readFailureDetail,
  readJsonBody,
  readText,
  sendOnce,
  staleCache,
  type SentRequest,
} from './requestCore';
import { sendPlainRequest, sendPlainRequestOrFail, type PlainAnswer, type PlainRequestOptions } from './plainRequest';
import { requestKey } from './responseCache';
import { captureSessionAssertion, type SessionAssertion } from './sessionGeneration';
import { shellFetch, webFetch, type FetchFn } from './shellFetch';
import { streamSSE } from './sseReader';
import { tokenHooks } from './tokenHooks';

export const MAX_CONCURRENT_REQUESTS = 8;
export const STALE_REFETCH_DELAY_MS = 7_500;

export interface GetOptions {
  signal?: AbortSignal;
  /** Skip the in-flight sharing and the stale cache, and ask the transport not to cache. */
  noStore?: boolean;
  /** Only with `noStore`: any 2xx other than 200 is a failure. */
  requireStatus200?: boolean;
  /** Extra check run inside the session assertion (a closed tab, a switched conversation). */
  assertScope?: () => void;
  /** Only with `noStore`: sees the answer's headers (an ETag) before its body is read. */
  onHeaders?: (headers: Headers) => void;
}

export interface PostOptions {
  /** Keep the reply as the last good answer of this request (served on a later 429). */
  keepAsStale?: boolean;
  /**
   * The caller's own Idempotency-Key, for an operation sent again after a failure or a reload (a
   * retried write, a queued change): a request that did reach the server is not acted on twice.
   */
  idempotencyKey?: string;
}

/** For PUT, PATCH and DELETE. */
export interface WriteOptions {
  /** Extra request headers (If-Match, Idempotency-Key). */
  headers?: Record<string, string>;
  /** Sees the answer's headers (an ETag). */
  onHeaders?: (headers: Headers) => void;
  /** Failure answers carry the server's message as detail. */
  withDetail?: boolean;
}

export interface DeleteOptions extends WriteOptions {
  body?: unknown;
}

export interface UploadOptions {
  onProgress?: (done: number, total: number) => void;
}

const gate = new ConcurrencyGate(MAX_CONCURRENT_REQUESTS);
const refetchTimers = new Map<string, ReturnType<typeof setTimeout>>();

onSessionReset(() => {
  for (const timer of refetchTimers.values()) clearTimeout(timer);
  refetchTimers.clear();
});

interface WriteRequest {
  method: Exclude<ApiMethod, 'GET' | 'SSE'>;
  path: string;
  body?: BodyInit;
  jsonBody: boolean;
  idempotencyKey?: string;
  headers?: Record<string, string>;
  /** A second 401 after a successful refresh signs the user out. */
  signOutOnRepeat: boolean;
  /** Failure answers carry the server's message as detail. */
  withDetail: boolean;
  transport: FetchFn;
}

function send(path: string, transport: FetchFn, init: (token: string | null) => RequestInit, assert: SessionAssertion): Promise<SentRequest> {
  return withNetworkRetries(() => sendOnce((token) => transport(apiUrl(path), init(token))), assert);
}

/** Sends a write, runs the 401 path, and fails with ApiError on any non-2xx answer. */
async function runWrite(write: WriteRequest, assert: SessionAssertion): Promise<Response> {
  const init = (token: string | null): RequestInit => {
    const headers = { ...commonHeaders(token, write.jsonBody), ...write.headers };
    if (write.idempotencyKey) headers['Idempotency-Key'] = write.idempotencyKey;
    const request: RequestInit = { method: write.method, headers };
    if (write.body !== undefined) request.body = write.body;
    return request;
  };
  const sendIt = () => send(write.path, write.transport, init, assert);
  let sent = await sendIt();
  assert();
  const status = sent.response.status;
  if (status === 401) sent = await answerAfter401(write.path, sent, sendIt, assert, write.signOutOnRepeat);
  else if (status !== 429) breaker.recordSuccess(write.path);
  const { response } = sent;
  if (!response.ok) {
    const detail = write.withDetail ? await readFailureDetail(response) : undefined;
    assert();
    throw new ApiError({ method: write.method, path: write.path, status: response.status, ...(detail === undefined ? {} : { detail }) });
  }
  return response;
}

function scheduleQuietRefetch(path: string, key: string, signal: AbortSignal | undefined): void {
  if (refetchTimers.has(key)) return;
  const assert = captureSessionAssertion();
  const timer = setTimeout(() => {
    refetchTimers.delete(key);
    if (signal?.aborted) return;
    try {
      assert();
    } catch {
      return;
    }
    apiClient.get(path).catch(() => {});
  }, STALE_REFETCH_DELAY_MS);
  refetchTimers.set(key, timer);
}

async function runGet(path: string, key: string, options: GetOptions, assert: SessionAssertion): Promise<unknown> {
  const init = (token: string | null): RequestInit => {
    const request: RequestInit = { method: 'GET', headers: commonHeaders(token) };
    if (options.signal) request.signal = options.signal;
    if (options.noStore) request.cache = 'no-store';
    return request;
  };
  const sendIt = () => send(path, shellFetch, init, assert);
  let sent = await sendIt();
  assert();
  if (sent.response.status === 429) {
    const cached = options.noStore ? undefined : staleCache.fresh(key, Date.now());
    if (cached) {
      scheduleQuietRefetch(path, key, options.signal);
      return cached.body;
    }
    throw new ApiError({ method: 'GET', path, status: 429 });
  }
  if (sent.response.status === 401) sent = await answerAfter401(path, sent, sendIt, assert, true);
  else breaker.recordSuccess(path);
  const { response } = sent;
  if (!response.ok || (options.requireStatus200 && response.status !== 200)) {
    throw new ApiError({ method: 'GET', path, status: response.status });
  }
  if (options.noStore) options.onHeaders?.(response.headers);
  const body = await readJsonBody(response, 'GET', path, options.signal);
  assert();
  if (!options.noStore) staleCache.set(key, body, Date.now());
  return body;
}

function serialise(body: unknown): string | undefined {
  return body === undefined ? undefined : JSON.stringify(body);
}

async function writeJson<T>(method: 'PUT' | 'PATCH', path: string, body: unknown, options: WriteOptions = {}): Promise<T> {
  const assert = captureSessionAssertion();
  checkReachable(method, path, assert);
  const serialised = serialise(body);
  return gate.run(async () => {
    const response = await runWrite(
      {
        method,
        path,
        jsonBody: true,
        signOutOnRepeat: false,
        withDetail: options.withDetail ?? false,
        transport: shellFetch,
        ...(options.headers ? { headers: options.headers } : {}),
        ...(serialised === undefined ? {} : { body: serialised }),
      },
      assert,
    );
    options.onHeaders?.(response.headers);
    const parsed = await readJsonBody(response, method, path);
    assert();
    return parsed as T;
  });
}

export const apiClient = {
  async get<T = unknown>(path: string, options: GetOptions = {}): Promise<T> {
    if (options.requireStatus200 && !options.noStore) throw new Error('requireStatus200 requires noStore');
    const assert = captureSessionAssertion(options.assertScope);
    checkReachable('GET', path, assert);
    const key = requestKey('GET', path, '');
    if (!options.noStore) {
      const pending = inFlight.get<T>(key);
      if (pending) return pending;
    }
    const run = gate.run(() => runGet(path, key, options, assert)) as Promise<T>;
    return options.noStore ? run : inFlight.track(key, run);
  },

  async post<T = unknown>(path: string, body?: unknown, assertScope?: () => void, options: PostOptions = {}): Promise<T> {
    const assert = captureSessionAssertion(assertScope);
    checkReachable('POST', path, assert);
    const serialised = serialise(body);
    const key = requestKey('POST', path, serialised ?? '');
    const shared = assertScope === undefined;
    if (shared) {
      const pending = inFlight.get<T>(key);
      if (pending) return pending;
    }
    // One key for every attempt of this call, so the server acts on it at most once.
    const idempotencyKey = options.idempotencyKey ?? randomRequestId();
    const run = gate.run(async () => {
      const response = await runWrite(
        {
          method: 'POST',
          path,
          jsonBody: true,
          idempotencyKey,
          signOutOnRepeat: true,
          withDetail: true,
          transport: shellFetch,
          ...(serialised === undefined ? {} : { body: serialised }),
        },
        assert,
      );
      const parsed = await readJsonBody(response, 'POST', path);
      assert();
      if (options.keepAsStale) staleCache.set(key, parsed, Date.now());
      return parsed as T;
    });
    return shared ? inFlight.track(key, run) : run;
  },

  /** One attempt: no retry, no refresh, no queue. `beforeSend` may still call it off. */
  async postOnce<T = unknown>(
    path: string,
    body?: unknown,
    assertScope?: () => void,
    beforeSend?: () => void | Promise<void>,
  ): Promise<T> {
    const assert = captureSessionAssertion(assertScope);
    checkReachable('POST', path, assert);
    const serialised = serialise(body);
    if (beforeSend) await beforeSend();
    assert();
    const headers = commonHeaders(tokenHooks().getAccessToken());
    headers['Idempotency-Key'] = randomRequestId();
    let response: Response;
    try {
      response = await shellFetch(apiUrl(path), { method: 'POST', headers, ...(serialised === undefined ? {} : { body: serialised }) });
    } catch (error) {
      if (isAbortError(error) || !isTransportError(error)) throw error;
      throw new NetworkFailureError(error);
    }
    assert();
    if (!response.ok) {
      const detail = await readFailureDetail(response);
      throw new ApiError({ method: 'POST', path, status: response.status, ...(detail === undefined ? {} : { detail }) });
    }
    const parsed = await readJsonBody(response, 'POST', path);
    assert();
    return parsed as T;
  },

  put<T = unknown>(path: string, body?: unknown, options?: WriteOptions): Promise<T> {
    return writeJson<T>('PUT', path, body, options);
  },

  patch<T = unknown>(path: string, body?: unknown, options?: WriteOptions): Promise<T> {
    return writeJson<T>('PATCH', path, body, options);
  },

  async delete<T = unknown>(path: string, options: DeleteOptions = {}): Promise<T | undefined> {
    const assert = captureSessionAssertion();
    checkReachable('DELETE', path, assert);
    const serialised = serialise(options.body);
    return gate.run(async () => {
      const response = await runWrite(
        {
          method: 'DELETE',
          path,
          jsonBody: true,
          signOutOnRepeat: false,
          withDetail: options.withDetail ?? false,
          transport: shellFetch,
          ...(options.headers ? { headers: options.headers } : {}),
          ...(serialised === undefined ? {} : { body: serialised }),
        },
        assert,
      );
      options.onHeaders?.(response.headers);
      if (serialised === undefined || response.status === 204) return undefined;
      const text = await readText(response);
      assert();
      if (text.trim() === '') return undefined;
      try {
        return JSON.parse(text) as T;
      } catch {
        return undefined;
      }
    });
  },

  /** Multipart upload through the web view's own fetch; the form sets its own content type. */
  async upload<T = unknown>(path: string, form: FormData, options: UploadOptions = {}): Promise<T> {
    const assert = captureSessionAssertion();
    checkReachable('POST', path, assert);
    options.onProgress?.(0, 1);
    const response = await runWrite(
      { method: 'POST', path, body: form, jsonBody: false, signOutOnRepeat: true, withDetail: true, transport: webFetch },
      assert,
    );
    options.onProgress?.(1, 1);
    const parsed = await readJsonBody(response, 'POST', path);
    assert();
    return parsed as T;
  },

  streamSSE,

  /** A request without any token, outside the session (no retry, refresh or breaker). */
  anonymous(path: string, options: PlainRequestOptions): Promise<PlainAnswer> {
    return sendPlainRequest(path, null, options);
  },

  /**
   * A request with the access token the caller names instead of the session's, outside the
   * session (no retry, refresh or breaker); fails with ApiError on a non-2xx answer.
   */
  withToken(path: string, accessToken: string | null, options: PlainRequestOptions): Promise<unknown> {
    return sendPlainRequestOrFail(path, accessToken, options);
  },
};

export type ApiClient = typeof apiClient;
