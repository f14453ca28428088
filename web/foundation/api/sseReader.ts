/**
 * The Server-Sent-Events reader used by the chat. Returns an abort controller at once; every
 * outcome arrives through the callbacks. Network failures and failures before any answer text are
 * retried (3 s apart, five retries); all attempts of one stream carry the same Idempotency-Key so
 * the server can recognise a repeat and never acts twice.
 */
import { delay } from './delay';
import { ApiError, NetworkFailureError, OfflineError, isAbortError, isTransportError } from './errors';
import { detailFromBody } from './errorDetail';
import { apiUrl, commonHeaders } from './requestHeaders';
import { answerAfter401, breaker, randomRequestId, sendOnce, type SentRequest } from './requestCore';
import { STREAM_MAX_ATTEMPTS, STREAM_RETRY_DELAY_MS, streamRetryDelay } from './retryPolicy';
import { captureSessionAssertion, type SessionAssertion } from './sessionGeneration';
import { webFetch } from './shellFetch';
import { typedFrameMapper, framesFromPayload, SseFramer, type FrameMapper, type StreamFrame } from './sseFraming';
import { isOnline } from '../connectivity/connectivityStore';

export type { StreamFrame, FrameMapper } from './sseFraming';

export interface StreamOptions {
  /** Turns each payload object into frames; absent: frames by the payload's `type`. */
  mapFrame?: FrameMapper;
  /** Extra request headers (for example the chat's "X-Request-Id"); they never replace the
   * authorisation, content type, client identity or idempotency headers. */
  headers?: Readonly<Record<string, string>>;
  /**
   * True for a frame that shows the user the answer has begun: after one of them a broken stream
   * is not retried. Absent: every frame counts, so nothing delivered is ever delivered twice.
   */
  startsAnswer?: (frame: StreamFrame) => boolean;
  /**
   * The waits before trying again when a request got no answer at all (the server unreachable,
   * the connection refused); the stream fails once they are used up. Absent: five retries 3 s
   * apart, as for a failure before the answer began.
   */
  unreachableRetryDelaysMs?: readonly number[];
}

async function readFailure(response: Response): Promise<{ detail?: string; code?: string }> {
  try {
    const body: unknown = JSON.parse(await response.text());
    const detail = detailFromBody(body);
    const code = body && typeof body === 'object' ? (body as { code?: unknown }).code : undefined;
    return { ...(detail === undefined ? {} : { detail }), ...(typeof code === 'string' ? { code } : {}) };
  } catch {
    return {};
  }
}

const RESERVED_HEADERS = new Set(['authorization', 'content-type', 'x-client', 'idempotency-key']);

function protectedHeadersRemoved(headers: Readonly<Record<string, string>> | undefined): Record<string, string> {
  const kept: Record<string, string> = {};
  for (const [name, value] of Object.entries(headers ?? {})) {
    if (!RESERVED_HEADERS.has(name.toLowerCase())) kept[name] = value;
  }
  return kept;
}

function callSafely(callback: () => void): void {
  try {
    callback();
  } catch (error) {
    console.error('[Vask:api] stream callback failed:', error);
  }
}

export function streamSSE(
  path: string,
  body: unknown,
  onFrame: (frame: StreamFrame) => void,
  onError: (error: Error) => void,
  onDone: () => void,
  assertScope?: () => void,
  options: StreamOptions = {},
): AbortController {
  const controller = new AbortController();
  const assert = captureSessionAssertion(assertScope);
  const mapFrame = options.mapFrame ?? typedFrameMapper;
  const startsAnswer = options.startsAnswer ?? (() => true);
  const requestId = randomRequestId();
  const extraHeaders = protectedHeadersRemoved(options.headers);
  const serialised = JSON.stringify(body ?? {});
  let answerStarted = false;
  let unreachable = 0;

  const post = (): Promise<SentRequest> =>
    sendOnce((token) => {
      const headers: Record<string, string> = { ...extraHeaders, ...commonHeaders(token) };
      headers['Idempotency-Key'] = requestId;
      return webFetch(apiUrl(path), { method: 'POST', headers, body: serialised, signal: controller.signal });
    });

  const readBody = async (response: Response, check: SessionAssertion): Promise<void> => {
    const framer = new SseFramer();
    const reader = response.body?.getReader();
    if (reader) {
      for (;;) {
        const { value, done } = await reader.read();
        if (done) break;
        for (const payload of framer.push(value)) {
          for (const frame of framesFromPayload(payload, mapFrame)) {
            check();
            if (startsAnswer(frame)) answerStarted = true;
            callSafely(() => onFrame(frame));
          }
        }
      }
    }
    check();
    callSafely(onDone);
  };

  const run = async (): Promise<void> => {
    assert();
    if (!isOnline()) throw new OfflineError();
    if (breaker.isBlocked(path, Date.now())) throw new ApiError({ method: 'SSE', path, status: 401 });

    for (let attempt = 0; ; attempt++) {
      assert();
      let sent: SentRequest;
      try {
        sent = await post();
        assert();
        if (sent.response.status === 401) {
          sent = await answerAfter401(path, sent, post, assert, true);
          if (sent.response.status === 401) throw new ApiError({ method: 'SSE', path, status: 401 });
        } else {
          breaker.recordSuccess(path);
        }
      } catch (error) {
        if (controller.signal.aborted || isAbortError(error) || !isTransportError(error)) throw error;
        const wait = options.unreachableRetryDelaysMs
          ? options.unreachableRetryDelaysMs[unreachable++]
          : attempt < STREAM_MAX_ATTEMPTS
            ? STREAM_RETRY_DELAY_MS
            : undefined;
        if (wait === undefined) throw new NetworkFailureError(error);
        await delay(wait, controller.signal);
        continue;
      }

      const { response } = sent;
      if (!response.ok) {
        const wait = streamRetryDelay(response.status, response.headers.get('Retry-After'), attempt, Date.now());
        if (wait !== null) {
          await delay(wait, controller.signal);
          continue;
        }
        throw new ApiError({ method: 'SSE', path, status: response.status, ...(await readFailure(response)) });
      }

      try {
        await readBody(response, assert);
        return;
      } catch (error) {
        if (controller.signal.aborted || isAbortError(error)) throw error;
        if (!answerStarted && attempt < STREAM_MAX_ATTEMPTS) {
          await delay(STREAM_RETRY_DELAY_MS, controller.signal);
          continue;
        }
        throw isTransportError(error) ? new NetworkFailureError(error) : error;
      }
    }
  };

  run().catch((error: unknown) => {
    // Aborts (the caller's, or a session change) end the stream silently.
    if (controller.signal.aborted || isAbortError(error)) return;
    const failure = error instanceof Error ? error : new Error(String(error));
    callSafely(() => onError(failure));
  });
  return controller;
}
