/** A scripted stand-in for the web view's fetch, for tests. */
import { vi } from 'vitest';

export interface FetchCall {
  method: string;
  path: string;
  headers: Record<string, string>;
  body: string | null;
  rawBody: unknown;
  signal: AbortSignal | null;
}

export type FetchHandler = (call: FetchCall) => Response | Promise<Response>;

export function json(status: number, body: unknown, headers: Record<string, string> = {}): Response {
  return new Response(body === undefined ? null : JSON.stringify(body), {
    status,
    headers: { 'content-type': 'application/json', ...headers },
  });
}

/** A response whose body arrives in the given pieces and then, optionally, breaks. */
export function streamed(pieces: string[], options: { status?: number; failWith?: Error } = {}): Response {
  const encoder = new TextEncoder();
  let index = 0;
  const body = new ReadableStream<Uint8Array>({
    pull(controller) {
      const piece = pieces[index++];
      if (piece !== undefined) controller.enqueue(encoder.encode(piece));
      else if (options.failWith) controller.error(options.failWith);
      else controller.close();
    },
  });
  return new Response(body, { status: options.status ?? 200, headers: { 'content-type': 'text/event-stream' } });
}

function headerRecord(headers: HeadersInit | undefined): Record<string, string> {
  const out: Record<string, string> = {};
  new Headers(headers).forEach((value, key) => {
    out[key] = value;
  });
  return out;
}

/** Replaces globalThis.fetch; returns the list of calls it receives. */
export function installFetch(handler: FetchHandler): FetchCall[] {
  const calls: FetchCall[] = [];
  const fake = vi.fn(async (input: string | URL | Request, init: RequestInit = {}) => {
    const url = String(input);
    const call: FetchCall = {
      method: (init.method ?? 'GET').toUpperCase(),
      path: url.replace(/^https?:\/\/[^/]+/, ''),
      headers: headerRecord(init.headers),
      body: typeof init.body === 'string' ? init.body : null,
      rawBody: init.body,
      signal: init.signal ?? null,
    };
    calls.push(call);
    if (call.signal?.aborted) throw new DOMException('The operation was aborted.', 'AbortError');
    const answer = handler(call);
    if (!call.signal) return answer;
    const signal = call.signal;
    return Promise.race([
      answer,
      new Promise<Response>((_, reject) =>
        signal.addEventListener('abort', () => reject(new DOMException('The operation was aborted.', 'AbortError')), { once: true }),
      ),
    ]);
  });
  vi.stubGlobal('fetch', fake);
  return calls;
}

export function networkDown(): never {
  throw new TypeError('Failed to fetch');
}

export interface Deferred<T> {
  promise: Promise<T>;
  resolve(value: T): void;
  reject(error: unknown): void;
}

export function deferred<T>(): Deferred<T> {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

/** Lets pending promise chains run (real timers). */
export async function settle(rounds = 5): Promise<void> {
  for (let i = 0; i < rounds; i++) await new Promise((r) => setTimeout(r, 0));
}
