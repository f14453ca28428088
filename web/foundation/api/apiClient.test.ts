import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { deferred, installFetch, json, networkDown, settle, type FetchCall } from './testing/fakeFetch';
import { fakeSession, loadApi, type Api, type FakeSession } from './testing/loadApi';

let api: Api;
let session: FakeSession;

beforeEach(async () => {
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  api = await loadApi();
  session = fakeSession(api);
});

afterEach(() => {
  vi.restoreAllMocks();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const bearer = (call: FetchCall) => call.headers.authorization?.replace('Bearer ', '') ?? null;
const callsTo = (calls: FetchCall[], path: string) => calls.filter((c) => c.path === path);

describe('headers', () => {
  it('sends the JSON content type, the bearer token and the client identity on every request', async () => {
    const calls = installFetch(() => json(200, {}));
    await api.apiClient.get('/a');
    await api.apiClient.put('/b', { x: 1 });
    for (const call of calls) {
      expect(call.headers).toMatchObject({
        'content-type': 'application/json',
        authorization: 'Bearer access-1',
        'x-client': 'vask-desktop',
      });
    }
    expect(calls[1]!.body).toBe('{"x":1}');
  });
});

describe('concurrency gate', () => {
  it('runs eight requests at once and starts the others as earlier ones finish', async () => {
    const answers = new Map<string, ReturnType<typeof deferred<Response>>>();
    const calls = installFetch((call) => {
      const d = deferred<Response>();
      answers.set(call.path, d);
      return d.promise;
    });
    const results = Array.from({ length: 10 }, (_, i) => api.apiClient.get(`/p${i}`));
    await settle();
    expect(calls.map((c) => c.path)).toEqual(['/p0', '/p1', '/p2', '/p3', '/p4', '/p5', '/p6', '/p7']);
    answers.get('/p3')!.resolve(json(200, { n: 3 }));
    await settle();
    expect(calls.map((c) => c.path)).toContain('/p8');
    expect(calls).toHaveLength(9);
    for (const [path, d] of answers) if (path !== '/p3') d.resolve(json(200, { path }));
    await settle();
    answers.get('/p9')!.resolve(json(200, { path: '/p9' }));
    await expect(Promise.all(results)).resolves.toHaveLength(10);
    expect(calls).toHaveLength(10);
  });
});

describe('in-flight sharing', () => {
  it.each([
    ['identical GETs share one request', {}, 1],
    ['noStore GETs each send their own', { noStore: true }, 2],
  ])('%s', async (_case, options, expectedCalls) => {
    const gate = deferred<Response>();
    const calls = installFetch(() => gate.promise.then(() => json(200, { v: 1 })));
    const a = api.apiClient.get('/same', options);
    const b = api.apiClient.get('/same', options);
    await settle();
    gate.resolve(json(200, {}));
    await expect(Promise.all([a, b])).resolves.toEqual([{ v: 1 }, { v: 1 }]);
    expect(calls).toHaveLength(expectedCalls);
  });

  it('shares identical POSTs only when no scope check was given', async () => {
    const gate = deferred<void>();
    const calls = installFetch(async () => {
      await gate.promise;
      return json(200, {});
    });
    const shared = [api.apiClient.post('/p', { a: 1 }), api.apiClient.post('/p', { a: 1 })];
    const scoped = [api.apiClient.post('/s', { a: 1 }, () => {}), api.apiClient.post('/s', { a: 1 }, () => {})];
    await settle();
    gate.resolve();
    await Promise.all([...shared, ...scoped]);
    expect(callsTo(calls, '/p')).toHaveLength(1);
    expect(callsTo(calls, '/s')).toHaveLength(2);
  });

  it('does not let a request of the next session join one started for the previous session', async () => {
    const first = deferred<Response>();
    const calls = installFetch((call) => (calls.length === 1 ? first.promise : json(200, { who: bearer(call) })));
    const old = api.apiClient.get('/me/data');
    await settle();
    api.advanceSessionGeneration();
    session.access = 'access-of-b';
    const fresh = api.apiClient.get('/me/data');
    first.resolve(json(200, { who: 'access-1' }));
    await expect(old).rejects.toMatchObject({ name: 'AbortError', message: 'Authentication session changed' });
    await expect(fresh).resolves.toEqual({ who: 'access-of-b' });
    expect(calls).toHaveLength(2);
  });
});

describe('stale answers on 429', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });

  it('serves the last good answer and re-fetches once 7.5 s later', async () => {
    let mode: 'ok' | 'busy' = 'ok';
    const calls = installFetch(() => (mode === 'ok' ? json(200, { v: calls.length }) : json(429, {})));
    expect(await api.apiClient.get('/quotes')).toEqual({ v: 1 });
    mode = 'busy';
    await vi.advanceTimersByTimeAsync(10_000);
    expect(await api.apiClient.get('/quotes')).toEqual({ v: 1 });
    expect(await api.apiClient.get('/quotes')).toEqual({ v: 1 });
    expect(calls).toHaveLength(3);
    mode = 'ok';
    await vi.advanceTimersByTimeAsync(7_499);
    expect(calls).toHaveLength(3);
    await vi.advanceTimersByTimeAsync(1);
    expect(calls).toHaveLength(4);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(calls).toHaveLength(4);
  });

  it.each([
    ['nothing was cached', async () => {}],
    ['the cached answer is 45 s old', async () => {
      await api.apiClient.get('/quotes');
      await vi.advanceTimersByTimeAsync(45_000);
    }],
    ['the session changed since it was cached', async () => {
      await api.apiClient.get('/quotes');
      api.advanceSessionGeneration();
    }],
  ])('fails with ApiError 429 when %s', async (_case, prepare) => {
    let busy = false;
    installFetch(() => (busy ? json(429, {}) : json(200, { v: 1 })));
    await prepare();
    busy = true;
    await expect(api.apiClient.get('/quotes')).rejects.toMatchObject({ name: 'ApiError', status: 429, method: 'GET', path: '/quotes' });
  });

  it('never serves a cached answer to a noStore request', async () => {
    let busy = false;
    installFetch(() => (busy ? json(429, {}) : json(200, { v: 1 })));
    await api.apiClient.get('/quotes');
    busy = true;
    await expect(api.apiClient.get('/quotes', { noStore: true })).rejects.toMatchObject({ status: 429 });
  });
});

/** A server whose only valid access token is `valid.token`; refresh answers as scripted. */
function authServer(
  valid: { token: string },
  refresh: (call: FetchCall) => Response | Promise<Response>,
): FetchCall[] {
  const calls = installFetch((call) => {
    if (call.path === '/auth/refresh') return refresh(call);
    return bearer(call) === valid.token ? json(200, { path: call.path, token: bearer(call) }) : json(401, { message: 'Unauthorized' });
  });
  return calls;
}

describe('token refresh', () => {
  it('refreshes once for five concurrent requests and retries each with the new token', async () => {
    const valid = { token: 'access-2' };
    const refreshGate = deferred<void>();
    const calls = authServer(valid, async (call) => {
      await refreshGate.promise;
      expect(JSON.parse(call.body!)).toEqual({ refreshToken: 'refresh-1' });
      return json(200, { accessToken: 'access-2', refreshToken: 'refresh-2', user: { id: 'u1' } });
    });
    const requests = ['/a', '/b', '/c', '/d', '/e'].map((p) => api.apiClient.get(p));
    await settle();
    refreshGate.resolve();
    const results = await Promise.all(requests);
    expect(results.map((r) => (r as { token: string }).token)).toEqual(Array(5).fill('access-2'));
    expect(callsTo(calls, '/auth/refresh')).toHaveLength(1);
    expect(session.refreshed).toEqual([{ access: 'access-2', refresh: 'refresh-2' }]);
    expect(session.authFailed).toBe(0);
  });

  it('does not repeat a refresh that succeeded moments ago; a late 401 simply retries', async () => {
    const lateAnswer = deferred<Response>();
    const calls = installFetch((call) => {
      if (call.path === '/auth/refresh') return json(200, { accessToken: 'access-2', refreshToken: 'refresh-2' });
      if (call.path === '/slow' && bearer(call) === 'access-1') return lateAnswer.promise;
      return bearer(call) === 'access-2' ? json(200, { ok: call.path }) : json(401, {});
    });
    const slow = api.apiClient.get('/slow');
    await settle();
    await expect(api.apiClient.get('/fast')).resolves.toEqual({ ok: '/fast' });
    lateAnswer.resolve(json(401, {}));
    await expect(slow).resolves.toEqual({ ok: '/slow' });
    expect(callsTo(calls, '/auth/refresh')).toHaveLength(1);
    expect(session.authFailed).toBe(0);
  });

  it('tries once more with a refresh token another window stored meanwhile instead of signing out', async () => {
    const valid = { token: 'access-3' };
    const calls = authServer(valid, (call) => {
      const { refreshToken } = JSON.parse(call.body!) as { refreshToken: string };
      if (refreshToken === 'refresh-1') {
        session.refresh = 'refresh-from-other-window';
        return json(401, { message: 'Refresh token reused' });
      }
      return json(200, { accessToken: 'access-3', refreshToken: 'refresh-3' });
    });
    await expect(api.apiClient.get('/a')).resolves.toMatchObject({ token: 'access-3' });
    expect(callsTo(calls, '/auth/refresh').map((c) => JSON.parse(c.body!).refreshToken)).toEqual([
      'refresh-1',
      'refresh-from-other-window',
    ]);
    expect(session.authFailed).toBe(0);
  });

  it('signs out when the server rejects the refresh token', async () => {
    authServer({ token: 'never' }, () => json(401, { message: 'invalid' }));
    const logouts = vi.fn();
    window.addEventListener(api.AUTH_LOGOUT_EVENT, logouts);
    await expect(api.apiClient.get('/a')).rejects.toMatchObject({ status: 401 });
    window.removeEventListener(api.AUTH_LOGOUT_EVENT, logouts);
    expect(logouts).toHaveBeenCalledTimes(1);
    expect(session.authFailed).toBe(1);
  });

  it.each([
    ['unreachable', () => networkDown()],
    ['failing', () => json(503, {})],
  ])('keeps the session when the refresh server is %s', async (_case, answer) => {
    authServer({ token: 'never' }, answer);
    await expect(api.apiClient.get('/a')).rejects.toMatchObject({ status: 401 });
    expect(session.authFailed).toBe(0);
  });

  it('signs out when a request is refused again right after a successful refresh', async () => {
    authServer({ token: 'never' }, () => json(200, { accessToken: 'access-2', refreshToken: 'refresh-2' }));
    await expect(api.apiClient.get('/a')).rejects.toMatchObject({ status: 401 });
    expect(session.authFailed).toBe(1);
  });
});

describe('401 circuit breaker', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });

  it.each([
    ['unreachable', () => networkDown()],
    ['answering 503', () => json(503, {})],
    ['answering 500', () => json(500, {})],
  ])('keeps the session and the path open for ten minutes of 401s while the refresh server is %s', async (_case, answer) => {
    const calls = authServer({ token: 'never' }, answer);
    for (let i = 0; i < 40; i++) {
      const before = callsTo(calls, '/alerts').length;
      await expect(api.apiClient.get('/alerts')).rejects.toMatchObject({ status: 401 });
      expect(callsTo(calls, '/alerts').length).toBeGreaterThan(before);
      await vi.advanceTimersByTimeAsync(15_000);
    }
    expect(session.authFailed).toBe(0);
  });

  it('blocks a path that keeps refusing freshly refreshed tokens, answering at once without the network', async () => {
    const calls = installFetch((call) => {
      if (call.path === '/auth/refresh') return json(200, { accessToken: 'access-2', refreshToken: 'refresh-2' });
      if (call.path === '/other') return json(200, {});
      return json(401, {});
    });
    for (let i = 0; i < 3; i++) await expect(api.apiClient.put('/alerts', {})).rejects.toMatchObject({ status: 401 });
    const before = calls.length;
    await expect(api.apiClient.put('/alerts', {})).rejects.toMatchObject({ name: 'ApiError', status: 401, path: '/alerts' });
    await expect(api.apiClient.delete('/alerts')).rejects.toMatchObject({ status: 401 });
    expect(calls).toHaveLength(before);
    await expect(api.apiClient.get('/other')).resolves.toEqual({});
    expect(session.authFailed).toBe(0);
  });

  it('counts a burst of 401s from requests already in flight when a token expires as one failure', async () => {
    const answers: Array<ReturnType<typeof deferred<Response>>> = [];
    const calls = installFetch((call) => {
      if (call.path === '/auth/refresh') networkDown();
      const d = deferred<Response>();
      answers.push(d);
      return d.promise;
    });
    const burst = Array.from({ length: 10 }, () => api.apiClient.get('/positions', { noStore: true }).catch((e: unknown) => e));
    await vi.advanceTimersByTimeAsync(0);
    expect(answers).toHaveLength(8);
    for (const d of answers.splice(0)) d.resolve(json(401, {}));
    await vi.advanceTimersByTimeAsync(0);
    for (const d of answers.splice(0)) d.resolve(json(401, {}));
    const errors = await Promise.all(burst);
    expect(errors.every((e) => (e as { status?: number }).status === 401)).toBe(true);
    expect(session.authFailed).toBe(0);
    // The path is still open: the next request reaches the server.
    const before = callsTo(calls, '/positions').length;
    const next = api.apiClient.get('/positions', { noStore: true }).catch(() => {});
    await vi.advanceTimersByTimeAsync(0);
    expect(callsTo(calls, '/positions').length).toBe(before + 1);
    answers.splice(0).forEach((d) => d.resolve(json(200, {})));
    await next;
  });
});

describe('network attempts', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });

  it('retries a transport failure after 500 ms and 1000 ms', async () => {
    let failures = 2;
    const calls = installFetch(() => (failures-- > 0 ? networkDown() : json(200, { ok: true })));
    const result = api.apiClient.get('/x');
    await vi.advanceTimersByTimeAsync(499);
    expect(calls).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(calls).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(999);
    expect(calls).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(1);
    await expect(result).resolves.toEqual({ ok: true });
  });

  it('fails with the generic text after three failed attempts', async () => {
    const calls = installFetch(() => networkDown());
    const result = api.apiClient.get('/x').catch((e: unknown) => e);
    await vi.advanceTimersByTimeAsync(2000);
    const error = await result;
    expect(calls).toHaveLength(3);
    expect(error).toMatchObject({ message: 'Network or server error. Try again.' });
    expect(api.isNetworkFailure(error)).toBe(true);
  });

  it('sends one Idempotency-Key for every attempt of a POST, including after a refresh', async () => {
    let step = 0;
    const calls = installFetch((call) => {
      if (call.path === '/auth/refresh') return json(200, { accessToken: 'access-2', refreshToken: 'refresh-2' });
      step += 1;
      if (step === 1) networkDown();
      if (step === 2) return json(401, {});
      return json(201, { id: 'order-1' });
    });
    const first = api.apiClient.post('/orders', { qty: 1 });
    await vi.advanceTimersByTimeAsync(600);
    await expect(first).resolves.toEqual({ id: 'order-1' });
    await api.apiClient.post('/orders', { qty: 1 });
    const keys = callsTo(calls, '/orders').map((c) => c.headers['idempotency-key']);
    expect(keys).toHaveLength(4);
    expect(new Set(keys.slice(0, 3)).size).toBe(1);
    expect(keys[3]).not.toBe(keys[0]);
    expect(keys[0]).toMatch(/^[0-9a-f-]{36}$/);
  });
});

describe('failures', () => {
  it.each([
    ['a plain sentence is shown', 'Watchlist name is required', 'Watchlist name is required'],
    ['a validation sentence is hidden', 'name must be a string', 'Network or server error. Try again.'],
    ['an array of messages is joined', ['Name too long', 'Too many items'], 'Name too long, Too many items'],
  ])('POST 400: %s', async (_case, message, expected) => {
    installFetch(() => json(400, { message }));
    await expect(api.apiClient.post('/watchlists', {})).rejects.toMatchObject({ name: 'ApiError', status: 400, message: expected });
  });

  it('GET failures carry no server detail', async () => {
    installFetch(() => json(404, { message: 'Watchlist not found here' }));
    const error = await api.apiClient.get('/w/1').catch((e: unknown) => e);
    expect(error).toMatchObject({ name: 'ApiError', status: 404, method: 'GET', path: '/w/1', message: 'Network or server error. Try again.' });
    expect((error as { detail?: string }).detail).toBeUndefined();
  });

  it('reports a malformed JSON answer as an ApiError instead of crashing', async () => {
    installFetch(() => new Response('{"half":', { status: 200 }));
    await expect(api.apiClient.get('/x')).rejects.toMatchObject({ name: 'ApiError', status: 200 });
  });

  it.each([
    ['the caller aborted: the abort', true, 'AbortError'],
    ['nobody aborted: a network failure', false, 'NetworkFailureError'],
  ])('a body that breaks while it is read, %s', async (_case, abortFirst, expected) => {
    const controller = new AbortController();
    // The engine reports a body cut short by an abort as a plain TypeError.
    const brokenBody = new ReadableStream<Uint8Array>({
      pull(stream) {
        if (abortFirst) controller.abort();
        stream.error(new TypeError('network error'));
      },
    }, { highWaterMark: 0 }); // pulled only once the reply is read
    installFetch(() => new Response(brokenBody, { status: 200 }));
    const error = await api.apiClient.get('/slow', { signal: controller.signal, noStore: true }).catch((e: unknown) => e);
    expect((error as { name?: string }).name).toBe(expected);
  });

  it('raises OfflineError before any network activity while offline', async () => {
    const calls = installFetch(() => json(200, {}));
    const { useConnectivityStore } = await import('../connectivity/connectivityStore');
    useConnectivityStore.getState().setOnline(false);
    await expect(api.apiClient.get('/x')).rejects.toMatchObject({ name: 'OfflineError', message: 'No internet connection. Check your network or VPN.' });
    await expect(api.apiClient.post('/x', {})).rejects.toBeInstanceOf(api.OfflineError);
    expect(calls).toHaveLength(0);
  });

  it('requireStatus200 works only with noStore', async () => {
    installFetch(() => new Response(null, { status: 204 }));
    await expect(api.apiClient.get('/x', { requireStatus200: true })).rejects.toThrow('requireStatus200 requires noStore');
    await expect(api.apiClient.get('/x', { noStore: true, requireStatus200: true })).rejects.toMatchObject({ status: 204 });
    await expect(api.apiClient.get('/x', { noStore: true })).resolves.toBeNull();
  });

  it('drops a request started before a sign-out instead of delivering it to the next session', async () => {
    const gate = deferred<Response>();
    installFetch(() => gate.promise);
    const pending = api.apiClient.get('/portfolio');
    await settle();
    api.advanceSessionGeneration();
    gate.resolve(json(200, { holdings: ['previous account'] }));
    await expect(pending).rejects.toMatchObject({ name: 'AbortError' });
  });

  it('ends a request whose own scope check fails', async () => {
    installFetch(() => json(200, {}));
    let open = true;
    const scope = () => {
      if (!open) throw new DOMException('tab closed', 'AbortError');
    };
    const gate = deferred<void>();
    installFetch(async () => {
      await gate.promise;
      return json(200, {});
    });
    const pending = api.apiClient.get('/chat', { assertScope: scope });
    await settle();
    open = false;
    gate.resolve();
    await expect(pending).rejects.toMatchObject({ message: 'tab closed' });
  });
});

describe('delete', () => {
  it.each([
    ['a body was sent and JSON came back', { body: { id: 1 } }, json(200, { removed: 1 }), { removed: 1 }],
    ['no body was sent', {}, json(200, { removed: 1 }), undefined],
    ['the answer is 204', { body: { id: 1 } }, new Response(null, { status: 204 }), undefined],
    ['the answer is empty', { body: { id: 1 } }, new Response('', { status: 200 }), undefined],
    ['the answer is not JSON', { body: { id: 1 } }, new Response('ok', { status: 200 }), undefined],
  ])('when %s', async (_case, options, response, expected) => {
    const calls = installFetch(() => response);
    await expect(api.apiClient.delete('/items/1', options)).resolves.toEqual(expected);
    expect(calls[0]!.method).toBe('DELETE');
  });
});

describe('upload', () => {
  it('posts the form without a JSON content type and reports progress around the answer', async () => {
    const calls = installFetch(() => json(200, { id: 'f1' }));
    const progress: Array<[number, number]> = [];
    const form = new FormData();
    form.append('file', new Blob(['abc']), 'a.txt');
    await expect(api.apiClient.upload('/attachments', form, { onProgress: (d, t) => progress.push([d, t]) })).resolves.toEqual({ id: 'f1' });
    expect(calls[0]!.headers['content-type']).toBeUndefined();
    expect(calls[0]!.headers['idempotency-key']).toBeUndefined();
    expect(calls[0]!.rawBody).toBe(form);
    expect(progress).toEqual([[0, 1], [1, 1]]);
  });
});
