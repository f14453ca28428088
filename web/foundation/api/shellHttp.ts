/**
 * A fetch-compatible function over the desktop shell's HTTP client commands. The page hands the
 * shell the method, URL, headers and body bytes; the shell answers with status and headers and
 * streams the body back in chunks. Inside the shell this keeps API traffic under the shell's URL
 * scope instead of the web view's networking.
 *
 * Commands:
 *   "plugin:http|fetch"            {clientConfig:{method,url,headers:[[k,v]…],data:number[]|null}} → rid
 *   "plugin:http|fetch_send"       {rid} → {status,statusText,headers:[[k,v]…],url,rid:bodyRid}
 *   "plugin:http|fetch_read_body"  {rid:bodyRid} → {chunk:number[],done:boolean}
 *   "plugin:http|fetch_cancel"     {rid}
 *   "plugin:http|fetch_cancel_body" {rid:bodyRid}
 * A refused or failed request rejects with a string; it surfaces as a TypeError, the way the web
 * view's own fetch reports a request that got no answer.
 */

export type InvokeFn = (command: string, args?: Record<string, unknown>) => Promise<unknown>;
export type FetchFn = (input: string | URL | Request, init?: RequestInit) => Promise<Response>;

const NULL_BODY_STATUSES: ReadonlySet<number> = new Set([101, 103, 204, 205, 304]);

interface SendReply {
  status: number;
  statusText?: string;
  headers?: Array<[string, string]>;
  url?: string;
  rid: number;
}

interface BodyReply {
  chunk?: number[];
  done?: boolean;
}

function reasonText(reason: unknown): string {
  if (typeof reason === 'string') return reason;
  if (reason instanceof Error) return reason.message;
  return String(reason);
}

function cancelledError(): DOMException {
  return new DOMException('Request cancelled', 'AbortError');
}

/** Settles with the promise, or rejects as cancelled the moment the signal aborts. */
function untilAborted<T>(promise: Promise<T>, signal: AbortSignal | null): Promise<T> {
  if (!signal) return promise;
  return new Promise<T>((resolve, reject) => {
    const onAbort = () => reject(cancelledError());
    if (signal.aborted) {
      onAbort();
      return;
    }
    signal.addEventListener('abort', onAbort, { once: true });
    promise.then(
      (value) => {
        signal.removeEventListener('abort', onAbort);
        resolve(value);
      },
      (error: unknown) => {
        signal.removeEventListener('abort', onAbort);
        reject(error);
      },
    );
  });
}

function transportError(reason: unknown): TypeError {
  return new TypeError(reasonText(reason) || 'Failed to fetch');
}

async function requestParts(input: string | URL | Request, init: RequestInit | undefined) {
  const fromRequest = typeof Request !== 'undefined' && input instanceof Request ? input : null;
  const url = fromRequest ? fromRequest.url : String(input);
  const method = (init?.method ?? fromRequest?.method ?? 'GET').toUpperCase();
  const headers = new Headers(init?.headers ?? fromRequest?.headers);
  let data: number[] | null = null;
  const body = init?.body ?? null;
  if (body !== null) {
    // Response serialises every body kind (text, bytes, blobs, forms) and names its content type.
    const serialised = new Response(body);
    data = Array.from(new Uint8Array(await serialised.arrayBuffer()));
    const type = serialised.headers.get('content-type');
    if (type && !headers.has('content-type')) headers.set('content-type', type);
  } else if (fromRequest && method !== 'GET' && method !== 'HEAD') {
    const bytes = new Uint8Array(await fromRequest.arrayBuffer());
    data = bytes.length > 0 ? Array.from(bytes) : null;
  }
  const headerList: Array<[string, string]> = [];
  headers.forEach((value, key) => headerList.push([key, value]));
  return { url, method, headers: headerList, data, signal: init?.signal ?? fromRequest?.signal ?? null };
}

function responseHeaders(list: Array<[string, string]> | undefined): Headers {
  const headers = new Headers();
  for (const entry of list ?? []) {
    if (!Array.isArray(entry) || entry.length < 2) continue;
    try {
      headers.append(String(entry[0]), String(entry[1]));
    } catch {
      /* a header the page may not carry: leave it out */
    }
  }
  return headers;
}

function buildResponse(body: ReadableStream<Uint8Array> | null, reply: SendReply): Response {
  const init = { status: reply.status, statusText: reply.statusText ?? '', headers: responseHeaders(reply.headers) };
  const inRange = reply.status >= 200 && reply.status <= 599;
  // The Response constructor refuses informational statuses; they carry no body, so a plain
  // response with the status written over it is equivalent.
  const response = new Response(body, inRange ? init : { ...init, status: 200 });
  if (!inRange) Object.defineProperty(response, 'status', { value: reply.status });
  if (reply.url) Object.defineProperty(response, 'url', { value: reply.url });
  return response;
}

export function createShellHttpFetch(invoke: InvokeFn): FetchFn {
  return async function shellHttpFetch(input, init) {
    const parts = await requestParts(input, init);
    const signal = parts.signal;
    if (signal?.aborted) throw cancelledError();

    let rid: number;
    try {
      rid = (await invoke('plugin:http|fetch', {
        clientConfig: { method: parts.method, url: parts.url, headers: parts.headers, data: parts.data },
      })) as number;
    } catch (reason) {
      throw transportError(reason);
    }

    const cancelRequest = () => {
      void invoke('plugin:http|fetch_cancel', { rid }).catch(() => {});
    };
    if (signal?.aborted) {
      cancelRequest();
      throw cancelledError();
    }
    signal?.addEventListener('abort', cancelRequest, { once: true });

    let reply: SendReply;
    const sending = invoke('plugin:http|fetch_send', { rid }) as Promise<SendReply>;
    try {
      // The shell is asked to cancel on abort; the caller does not wait for it to confirm.
      reply = await untilAborted(sending, signal);
    } catch (reason) {
      if (signal?.aborted) {
        // An answer that still arrives holds a body handle nobody will read.
        sending.then((late) => invoke('plugin:http|fetch_cancel_body', { rid: late.rid })).catch(() => {});
        throw cancelledError();
      }
      throw transportError(reason);
    } finally {
      signal?.removeEventListener('abort', cancelRequest);
    }
    if (signal?.aborted) {
      void invoke('plugin:http|fetch_cancel_body', { rid: reply.rid }).catch(() => {});
      throw cancelledError();
    }

    if (NULL_BODY_STATUSES.has(reply.status) || parts.method === 'HEAD') {
      void invoke('plugin:http|fetch_cancel_body', { rid: reply.rid }).catch(() => {});
      return buildResponse(null, reply);
    }

    const bodyRid = reply.rid;
    let finished = false;
    let streamController: ReadableStreamDefaultController<Uint8Array> | null = null;
    const cancelBody = () => {
      if (finished) return;
      finished = true;
      void invoke('plugin:http|fetch_cancel_body', { rid: bodyRid }).catch(() => {});
      streamController?.error(cancelledError());
    };
    signal?.addEventListener('abort', cancelBody, { once: true });
    const done = () => {
      finished = true;
      signal?.removeEventListener('abort', cancelBody);
    };

    const body = new ReadableStream<Uint8Array>({
      start(controller) {
        streamController = controller;
      },
      async pull(controller) {
        if (finished) return;
        let piece: BodyReply;
        try {
          piece = (await invoke('plugin:http|fetch_read_body', { rid: bodyRid })) as BodyReply;
        } catch (reason) {
          if (finished) return; // cancelled meanwhile; the stream already carries the abort
          done();
          controller.error(transportError(reason));
          return;
        }
        if (finished) return;
        const chunk = Array.isArray(piece?.chunk) ? piece.chunk : [];
        if (chunk.length > 0) controller.enqueue(Uint8Array.from(chunk));
        if (piece?.done !== false) {
          done();
          controller.close();
        }
      },
      cancel() {
        if (finished) return;
        done();
        void invoke('plugin:http|fetch_cancel_body', { rid: bodyRid }).catch(() => {});
      },
    });
    return buildResponse(body, reply);
  };
}
