/**
 * One request outside the signed-in session: no retries, no token refresh, no breaker and no
 * queue. Used without any token (sign-in polls, the welcome screen's quotes) or with a token the
 * caller names (removing a push token with the session that registered it, as that session ends).
 */
import { ApiError } from './errors';
import { apiUrl, commonHeaders } from './requestHeaders';
import { shellFetch } from './shellFetch';

export interface PlainRequestOptions {
  method: 'GET' | 'POST' | 'DELETE';
  /** Sent as JSON. */
  body?: unknown;
  /** Lets the request outlive the page (a sign-out reloads it right after). */
  keepalive?: boolean;
  signal?: AbortSignal;
}

/** Every answer, good or bad: its status and its JSON body (null when empty or unreadable). */
export interface PlainAnswer {
  status: number;
  ok: boolean;
  body: unknown;
}

function parseBody(text: string): unknown {
  try {
    return text.trim() === '' ? null : JSON.parse(text);
  } catch {
    return null;
  }
}

/** Sends the request; rejects only as the transport does (no answer, or an abort). */
export async function sendPlainRequest(path: string, accessToken: string | null, options: PlainRequestOptions): Promise<PlainAnswer> {
  const init: RequestInit = {
    method: options.method,
    headers: commonHeaders(accessToken, options.body !== undefined),
    credentials: 'omit',
  };
  if (options.body !== undefined) init.body = JSON.stringify(options.body);
  if (options.keepalive) init.keepalive = true;
  if (options.signal) init.signal = options.signal;
  const response = await shellFetch(apiUrl(path), init);
  return { status: response.status, ok: response.ok, body: parseBody(await response.text()) };
}

/** As `sendPlainRequest`, failing with ApiError on any non-2xx answer. */
export async function sendPlainRequestOrFail(path: string, accessToken: string | null, options: PlainRequestOptions): Promise<unknown> {
  const answer = await sendPlainRequest(path, accessToken, options);
  if (!answer.ok) throw new ApiError({ method: options.method, path, status: answer.status });
  return answer.body;
}
