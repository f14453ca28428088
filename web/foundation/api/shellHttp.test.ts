import { describe, expect, it } from 'vitest';
import { createShellHttpFetch } from './shellHttp';
import { FakeShellHttp } from './testing/fakeShellHttp';

const API = 'https://api.example.test';

describe('shell HTTP fetch', () => {
  it('sends method, URL, headers and body bytes, and answers like fetch', async () => {
    const shell = new FakeShellHttp(() => ({
      status: 201,
      statusText: 'Created',
      headers: [['content-type', 'application/json'], ['x-request-id', 'r1']],
      url: `${API}/final`,
      chunks: ['{"ok":', 'true}'],
    }));
    const fetchViaShell = createShellHttpFetch(shell.invoke);
    const response = await fetchViaShell(`${API}/items`, {
      method: 'post',
      headers: { Authorization: 'Bearer t', 'Content-Type': 'application/json' },
      body: JSON.stringify({ name: 'é' }),
    });
    const sent = shell.requests[0]!;
    expect(sent.method).toBe('POST');
    expect(sent.url).toBe(`${API}/items`);
    expect(sent.headers).toEqual(expect.arrayContaining([['authorization', 'Bearer t'], ['content-type', 'application/json']]));
    expect(new TextDecoder().decode(Uint8Array.from(sent.data!))).toBe('{"name":"é"}');
    expect(response.status).toBe(201);
    expect(response.ok).toBe(true);
    expect(response.statusText).toBe('Created');
    expect(response.url).toBe(`${API}/final`);
    expect(response.headers.get('x-request-id')).toBe('r1');
    expect(await response.json()).toEqual({ ok: true });
  });

  it('streams the body chunk by chunk', async () => {
    const shell = new FakeShellHttp(() => ({ status: 200, chunks: ['data: 1\n\n', 'data: 2\n\n'] }));
    const response = await createShellHttpFetch(shell.invoke)(`${API}/stream`);
    const reader = response.body!.getReader();
    const decoder = new TextDecoder();
    const parts: string[] = [];
    for (;;) {
      const { value, done } = await reader.read();
      if (done) break;
      parts.push(decoder.decode(value));
    }
    expect(parts).toEqual(['data: 1\n\n', 'data: 2\n\n']);
  });

  it('serialises form bodies with their content type', async () => {
    const shell = new FakeShellHttp(() => ({ status: 200, chunks: ['{}'] }));
    const form = new URLSearchParams({ a: '1', b: 'x y' });
    await createShellHttpFetch(shell.invoke)(`${API}/form`, { method: 'POST', body: form });
    const sent = shell.requests[0]!;
    expect(new TextDecoder().decode(Uint8Array.from(sent.data!))).toBe('a=1&b=x+y');
    expect(sent.headers.find(([k]) => k === 'content-type')?.[1]).toContain('application/x-www-form-urlencoded');
  });

  it.each([101, 103, 204, 205, 304])('gives status %i no body', async (status) => {
    const shell = new FakeShellHttp(() => ({ status, chunks: ['ignored'] }));
    const response = await createShellHttpFetch(shell.invoke)(`${API}/x`);
    expect(response.status).toBe(status);
    expect(response.body).toBeNull();
    expect(await response.text()).toBe('');
  });

  it.each([
    ['a scope refusal', 'url not allowed on the configured scope'],
    ['a connection failure', 'error sending request for url (https://api.example.test/x)'],
  ])('reports %s as a TypeError with the shell message', async (_case, message) => {
    const shell = new FakeShellHttp(() => message);
    const error = await createShellHttpFetch(shell.invoke)(`${API}/x`).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(TypeError);
    expect((error as Error).message).toBe(message);
  });

  it('fails an aborted request with "Request cancelled" before reaching the shell', async () => {
    const shell = new FakeShellHttp(() => ({ status: 200 }));
    const controller = new AbortController();
    controller.abort();
    const error = await createShellHttpFetch(shell.invoke)(`${API}/x`, { signal: controller.signal }).catch((e: unknown) => e);
    expect(error).toMatchObject({ name: 'AbortError', message: 'Request cancelled' });
    expect(shell.count('plugin:http|fetch')).toBe(0);
  });

  it('cancels the request in the shell when aborted while waiting for the answer', async () => {
    let release!: () => void;
    const shell = new FakeShellHttp(() => ({ status: 200, chunks: ['{}'] }));
    shell.sendGate = new Promise((resolve) => (release = resolve));
    const controller = new AbortController();
    const pending = createShellHttpFetch(shell.invoke)(`${API}/x`, { signal: controller.signal });
    await new Promise((r) => setTimeout(r, 0));
    controller.abort();
    release();
    await expect(pending).rejects.toMatchObject({ name: 'AbortError' });
    expect(shell.count('plugin:http|fetch_cancel')).toBe(1);
  });

  it('cancels the body in the shell when aborted while reading', async () => {
    const shell = new FakeShellHttp(() => ({ status: 200, chunks: ['part'], stallAfterChunks: true }));
    const controller = new AbortController();
    const response = await createShellHttpFetch(shell.invoke)(`${API}/x`, { signal: controller.signal });
    const reader = response.body!.getReader();
    await reader.read();
    const next = reader.read();
    controller.abort();
    await expect(next).rejects.toMatchObject({ name: 'AbortError' });
    expect(shell.count('plugin:http|fetch_cancel_body')).toBe(1);
  });

  it('fails the body read with a TypeError when the connection drops mid-body', async () => {
    const shell = new FakeShellHttp(() => ({ status: 200, chunks: ['{"a":'], dropAfterChunks: 'connection reset' }));
    const response = await createShellHttpFetch(shell.invoke)(`${API}/x`);
    await expect(response.text()).rejects.toBeInstanceOf(TypeError);
  });
});
