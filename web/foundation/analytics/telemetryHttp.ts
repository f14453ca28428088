/**
 * Requests to the API server's telemetry endpoints. They bypass the API client's retries and
 * token refresh on purpose: telemetry is fire-and-forget, so every failure resolves to null.
 */

export type FetchLike = (input: string, init?: RequestInit) => Promise<Response>;

export interface TelemetryTransport {
  apiUrl: string;
  /** Value of the "X-Client" header. */
  clientId: string;
  fetch: FetchLike;
  getAccessToken: () => string | null;
}

export interface TelemetryRequestOptions {
  /** "required": skipped without a signed-in user; "optional": bearer added when there is one. */
  auth: 'optional' | 'required';
  keepalive?: boolean;
}

export async function postTelemetry(
  transport: TelemetryTransport,
  path: string,
  body: unknown,
  options: TelemetryRequestOptions,
): Promise<Response | null> {
  try {
    const token = transport.getAccessToken();
    if (options.auth === 'required' && !token) return null;
    const headers: Record<string, string> = {
      'Content-Type': 'application/json',
      'X-Client': transport.clientId,
    };
    if (token) headers.Authorization = `Bearer ${token}`;
    const init: RequestInit = { method: 'POST', headers, body: JSON.stringify(body) };
    if (options.keepalive) init.keepalive = true;
    return await transport.fetch(`${transport.apiUrl.replace(/\/+$/, '')}${path}`, init);
  } catch {
    return null;
  }
}
