import { afterEach, describe, expect, it, vi } from 'vitest';
import { FakeShellHttp } from './testing/fakeShellHttp';
import { installFetch, json, streamed } from './testing/fakeFetch';
import { fakeSession, loadApi } from './testing/loadApi';

afterEach(() => {
  vi.useRealTimers();
  delete window.__VASK_INTERNALS__;
  vi.unstubAllGlobals();
});

describe('transport choice', () => {
  it('uses the web view fetch outside the shell', async () => {
    const api = await loadApi();
    fakeSession(api);
    const calls = installFetch(() => json(200, { via: 'web' }));
    await expect(api.apiClient.get('/x')).resolves.toEqual({ via: 'web' });
    expect(calls).toHaveLength(1);
  });

  it('sends JSON requests through the shell, and uploads and streams through the web view', async () => {
    const shell = new FakeShellHttp((request) => ({ status: 200, chunks: [JSON.stringify({ via: 'shell', method: request.method })] }));
    window.__VASK_INTERNALS__ = { invoke: (command, args) => shell.invoke(command, args) };
    const api = await loadApi();
    fakeSession(api);
    const web = installFetch((call) => (call.path === '/chat/stream' ? streamed(['data: [DONE]\n\n']) : json(200, { via: 'web' })));

    await expect(api.apiClient.get('/x')).resolves.toEqual({ via: 'shell', method: 'GET' });
    await expect(api.apiClient.post('/y', { a: 1 })).resolves.toEqual({ via: 'shell', method: 'POST' });
    await expect(api.apiClient.upload('/files', new FormData())).resolves.toEqual({ via: 'web' });
    const done = new Promise<void>((resolve) => {
      api.apiClient.streamSSE('/chat/stream', {}, () => {}, () => {}, resolve);
    });
    await done;

    expect(shell.requests.map((r) => r.url.replace(/^https?:\/\/[^/]+/, ''))).toEqual(['/x', '/y']);
    expect(web.map((c) => c.path)).toEqual(['/files', '/chat/stream']);
    const headers = Object.fromEntries(shell.requests[1]!.headers);
    expect(headers).toMatchObject({ authorization: 'Bearer access-1', 'x-client': 'vask-desktop' });
    expect(headers['idempotency-key']).toMatch(/^[0-9a-f-]{36}$/);
  });

  it('treats a request the shell refuses as a network failure', async () => {
    const shell = new FakeShellHttp(() => 'url not allowed on the configured scope');
    window.__VASK_INTERNALS__ = { invoke: (command, args) => shell.invoke(command, args) };
    const api = await loadApi();
    fakeSession(api);
    vi.useFakeTimers();
    const result = api.apiClient.get('/x').catch((e: unknown) => e);
    await vi.advanceTimersByTimeAsync(2000);
    expect(api.isNetworkFailure(await result)).toBe(true);
    vi.useRealTimers();
  });
});
