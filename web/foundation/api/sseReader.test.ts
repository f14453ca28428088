import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFetch, json, networkDown, streamed, type FetchCall } from './testing/fakeFetch';
import { fakeSession, loadApi, type Api, type FakeSession } from './testing/loadApi';
import type { FrameMapper, StreamFrame } from './sseFraming';
import type { StreamOptions } from './sseReader';

let api: Api;
let session: FakeSession;

beforeEach(async () => {
  vi.useFakeTimers();
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  api = await loadApi();
  session = fakeSession(api);
});

afterEach(() => {
  vi.restoreAllMocks();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

interface Outcome {
  frames: StreamFrame[];
  errors: Error[];
  done: number;
  controller: AbortController;
}

/** As the chat counts them: answer text and tool steps show the answer has begun. */
const startsAnswer = (frame: StreamFrame) => frame.type === 'text' || frame.type === 'tool_step';

/** A caller's mapper as the chat's is: answer text and tool steps by their fields. */
const mapFrame: FrameMapper = (payload) => {
  if (payload.toolStep !== undefined) return [{ type: 'tool_step', data: JSON.stringify(payload.toolStep) }];
  if (typeof payload.content === 'string') return [{ type: 'text', data: JSON.stringify(payload.content) }];
  return typeof payload.type === 'string' ? [{ type: payload.type, data: JSON.stringify(payload) }] : [];
};

function open(path = '/chat/stream', body: unknown = { q: 'hi' }, assertScope?: () => void, options: StreamOptions = { startsAnswer, mapFrame }): Outcome {
  const outcome: Outcome = { frames: [], errors: [], done: 0, controller: undefined as unknown as AbortController };
  outcome.controller = api.apiClient.streamSSE(
    path,
    body,
    (frame) => outcome.frames.push(frame),
    (error) => outcome.errors.push(error),
    () => {
      outcome.done += 1;
    },
    assertScope,
    options,
  );
  return outcome;
}

const text = (s: string) => `data: ${JSON.stringify({ content: s })}\n\n`;
const streamCalls = (calls: FetchCall[]) => calls.filter((c) => c.path === '/chat/stream');

describe('streamSSE', () => {
  it('posts the body and delivers each frame, then done', async () => {
    const calls = installFetch(() => streamed([text('Hel'), 'data: {"content":"lo"}\n', '\n: keep-alive\n\ndata: [DONE]\n\n']));
    const outcome = open();
    await vi.advanceTimersByTimeAsync(0);
    expect(outcome.frames).toEqual([
      { type: 'text', data: '"Hel"' },
      { type: 'text', data: '"lo"' },
      { type: 'done', data: '{}' },
    ]);
    expect(outcome.done).toBe(1);
    expect(outcome.errors).toEqual([]);
    expect(calls[0]).toMatchObject({ method: 'POST', body: '{"q":"hi"}' });
    expect(calls[0]!.headers.authorization).toBe('Bearer access-1');
  });

  it('sends extra headers on every attempt but never lets them replace the protected ones', async () => {
    let attempt = 0;
    const calls = installFetch(() => {
      attempt += 1;
      if (attempt === 1) networkDown();
      return streamed([text('ok'), 'data: [DONE]\n\n']);
    });
    const outcome = { frames: [] as StreamFrame[] };
    api.apiClient.streamSSE('/chat/stream', {}, (f) => outcome.frames.push(f), () => {}, () => {}, undefined, {
      mapFrame,
      headers: { 'X-Request-Id': 'req-1', Authorization: 'Bearer forged', 'Idempotency-Key': 'forged' },
    });
    await vi.advanceTimersByTimeAsync(3000);
    const sent = streamCalls(calls);
    expect(sent).toHaveLength(2);
    for (const call of sent) {
      expect(call.headers['x-request-id']).toBe('req-1');
      expect(call.headers.authorization).toBe('Bearer access-1');
      expect(call.headers['idempotency-key']).not.toBe('forged');
    }
    expect(outcome.frames.map((f) => f.type)).toEqual(['text', 'done']);
  });

  it('retries a stream that broke before any answer text, 3 s apart, with one request id', async () => {
    let attempt = 0;
    const calls = installFetch(() => {
      attempt += 1;
      if (attempt === 1) networkDown();
      if (attempt === 2) return streamed(['data: {"type":"processing"}\n\n'], { failWith: new TypeError('network error') });
      return streamed([text('answer'), 'data: [DONE]\n\n']);
    });
    const outcome = open();
    await vi.advanceTimersByTimeAsync(2999);
    expect(streamCalls(calls)).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(streamCalls(calls)).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(3000);
    expect(streamCalls(calls)).toHaveLength(3);
    expect(outcome.frames.map((f) => f.type)).toEqual(['processing', 'text', 'done']);
    expect(outcome.errors).toEqual([]);
    const keys = streamCalls(calls).map((c) => c.headers['idempotency-key']);
    expect(new Set(keys).size).toBe(1);
    expect(keys[0]).toMatch(/^[0-9a-f-]{36}$/);
  });

  it('gives up after five retries', async () => {
    const calls = installFetch(() => networkDown());
    const outcome = open();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(streamCalls(calls)).toHaveLength(6);
    expect(outcome.errors).toHaveLength(1);
    expect(api.isNetworkFailure(outcome.errors[0])).toBe(true);
  });

  it('with its own waits for an unreachable server, fails once they are used up', async () => {
    const calls = installFetch(() => networkDown());
    const outcome = open('/chat/stream', { q: 'hi' }, undefined, { startsAnswer, mapFrame, unreachableRetryDelaysMs: [500, 1000] });
    await vi.advanceTimersByTimeAsync(499);
    expect(streamCalls(calls)).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1001);
    expect(streamCalls(calls)).toHaveLength(3);
    expect(outcome.errors).toHaveLength(1);
    expect(api.isNetworkFailure(outcome.errors[0])).toBe(true);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(streamCalls(calls)).toHaveLength(3);
  });

  it('with its own waits for an unreachable server, still retries a stream that broke before the answer 3 s later', async () => {
    let attempt = 0;
    const calls = installFetch(() => {
      attempt += 1;
      if (attempt === 1) return streamed(['data: {"type":"processing"}\n\n'], { failWith: new TypeError('network error') });
      return streamed([text('answer'), 'data: [DONE]\n\n']);
    });
    const outcome = open('/chat/stream', { q: 'hi' }, undefined, { startsAnswer, mapFrame, unreachableRetryDelaysMs: [500, 1000] });
    await vi.advanceTimersByTimeAsync(3000);
    expect(streamCalls(calls)).toHaveLength(2);
    expect(outcome.frames.map((f) => f.type)).toEqual(['processing', 'text', 'done']);
  });

  it('without a caller\'s rule, does not retry once any frame reached the caller', async () => {
    const calls = installFetch(() => streamed(['data: {"type":"processing"}\n\n'], { failWith: new TypeError('network error') }));
    const outcome = open('/chat/stream', { q: 'hi' }, undefined, {});
    await vi.advanceTimersByTimeAsync(30_000);
    expect(streamCalls(calls)).toHaveLength(1);
    expect(outcome.frames.map((f) => f.type)).toEqual(['processing']);
    expect(outcome.errors).toHaveLength(1);
  });

  it.each([
    ['text', text('partial')],
    ['tool step', 'data: {"toolStep":{"name":"quote"}}\n\n'],
  ])('does not retry once a %s frame reached the caller', async (_case, frame) => {
    const calls = installFetch(() => streamed([frame], { failWith: new TypeError('network error') }));
    const outcome = open();
    await vi.advanceTimersByTimeAsync(30_000);
    expect(streamCalls(calls)).toHaveLength(1);
    expect(outcome.errors).toHaveLength(1);
    expect(outcome.done).toBe(0);
  });

  it.each([
    ['45', 1],
    ['2', 2],
  ])('on 429 with Retry-After %s makes %i attempt(s)', async (retryAfter, attempts) => {
    let first = true;
    const calls = installFetch(() => {
      if (first) {
        first = false;
        return json(429, { message: 'Slow down', code: 'rate_limited' }, { 'Retry-After': retryAfter });
      }
      return streamed(['data: [DONE]\n\n']);
    });
    const outcome = open();
    await vi.advanceTimersByTimeAsync(1999);
    expect(streamCalls(calls)).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(streamCalls(calls)).toHaveLength(attempts);
    if (attempts === 1) {
      expect(outcome.errors[0]).toMatchObject({ name: 'ApiError', method: 'SSE', status: 429, code: 'rate_limited', detail: 'Slow down' });
    } else {
      expect(outcome.done).toBe(1);
    }
  });

  it('fails a 4xx at once with the server message and code', async () => {
    installFetch(() => json(400, { message: ['Question is empty'], code: 'empty_question' }));
    const outcome = open();
    await vi.advanceTimersByTimeAsync(0);
    expect(outcome.errors[0]).toMatchObject({ status: 400, code: 'empty_question', message: 'Question is empty' });
  });

  it('refreshes an expired token and reads the second answer', async () => {
    const calls = installFetch((call) => {
      if (call.path === '/auth/refresh') return json(200, { accessToken: 'access-2', refreshToken: 'refresh-2' });
      return call.headers.authorization === 'Bearer access-2' ? streamed([text('ok'), 'data: [DONE]\n\n']) : json(401, {});
    });
    const outcome = open();
    await vi.advanceTimersByTimeAsync(0);
    expect(outcome.frames.map((f) => f.type)).toEqual(['text', 'done']);
    expect(streamCalls(calls)).toHaveLength(2);
  });

  it('signs out when the stream is refused again after a successful refresh', async () => {
    installFetch((call) => (call.path === '/auth/refresh' ? json(200, { accessToken: 'access-2', refreshToken: 'refresh-2' }) : json(401, {})));
    const outcome = open();
    await vi.advanceTimersByTimeAsync(0);
    expect(outcome.errors[0]).toMatchObject({ name: 'ApiError', method: 'SSE', status: 401 });
    expect(session.authFailed).toBe(1);
  });

  it('stays silent after the caller aborts', async () => {
    installFetch(() => networkDown());
    const outcome = open();
    await vi.advanceTimersByTimeAsync(1000);
    outcome.controller.abort();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(outcome.errors).toEqual([]);
    expect(outcome.done).toBe(0);
  });

  it('stops delivering frames once the session changes', async () => {
    let push!: (s: string) => void;
    installFetch(
      () =>
        new Response(
          new ReadableStream<Uint8Array>({
            start(controller) {
              push = (s) => controller.enqueue(new TextEncoder().encode(s));
            },
          }),
          { status: 200 },
        ),
    );
    const outcome = open();
    await vi.advanceTimersByTimeAsync(0);
    push(text('for account A'));
    await vi.advanceTimersByTimeAsync(0);
    api.advanceSessionGeneration();
    push(text('still account A'));
    await vi.advanceTimersByTimeAsync(0);
    expect(outcome.frames).toEqual([{ type: 'text', data: '"for account A"' }]);
    expect(outcome.errors).toEqual([]);
  });

  it('reports offline through the error callback without a request', async () => {
    const calls = installFetch(() => json(200, {}));
    const { useConnectivityStore } = await import('../connectivity/connectivityStore');
    useConnectivityStore.getState().setOnline(false);
    const outcome = open();
    await vi.advanceTimersByTimeAsync(0);
    expect(outcome.errors[0]).toBeInstanceOf(api.OfflineError);
    expect(calls).toHaveLength(0);
  });

  it('keeps streaming when a frame callback throws', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    installFetch(() => streamed([text('a'), text('b'), 'data: [DONE]\n\n']));
    const seen: string[] = [];
    api.apiClient.streamSSE(
      '/chat/stream',
      {},
      (frame) => {
        seen.push(frame.type);
        if (seen.length === 1) throw new Error('renderer bug');
      },
      () => {},
      () => {},
      undefined,
      { mapFrame },
    );
    await vi.advanceTimersByTimeAsync(0);
    expect(seen).toEqual(['text', 'text', 'done']);
  });
});
