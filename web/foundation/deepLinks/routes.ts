/**
 * Deep links of the "vask" scheme, read without side effects: which route a URL names, the
 * parameters each route reads, and the brokerage callback result. A URL is routed by its host or,
 * where the URL parser leaves the host empty (as this engine does for custom schemes), by its path
 * written with two leading slashes.
 */

export const DEEP_LINK_SCHEME = 'vask:';

export type DeepLinkRoute = 'auth-callback' | 'attribution' | 'brokerage';

export interface BrokerageCallbackResult {
  status: 'SUCCESS' | 'ERROR' | 'ABANDONED';
  errorCode?: string;
  statusCode?: string;
}

export type AuthCallback =
  | { kind: 'complete'; accessToken: string; refreshToken: string; user: unknown; attempt: string | null }
  | { kind: 'incomplete' }
  | { kind: 'invalid-user' };

const ROUTES_BY_HOST: Record<string, DeepLinkRoute> = {
  'auth-callback': 'auth-callback',
  attribution: 'attribution',
  brokerage: 'brokerage',
};

const ROUTES_BY_PATH: Record<string, DeepLinkRoute> = {
  '//auth-callback': 'auth-callback',
  '//attribution': 'attribution',
  '//brokerage/callback': 'brokerage',
};

export function routeOf(url: URL): DeepLinkRoute | null {
  if (url.host) return ROUTES_BY_HOST[url.host.toLowerCase()] ?? null;
  return ROUTES_BY_PATH[url.pathname] ?? null;
}

/**
 * Scheme and host of a URL text, for log lines: never the path or the query, which may carry
 * tokens. Works on text that does not parse as a URL.
 */
export function describeForLog(text: string): { scheme: string; host: string } {
  const schemeMatch = /^([a-zA-Z][a-zA-Z0-9+.-]*):/.exec(text);
  const scheme = schemeMatch?.[1]?.toLowerCase() ?? '';
  const afterScheme = schemeMatch ? text.slice(schemeMatch[0].length) : '';
  const host = afterScheme.startsWith('//') ? (/^\/\/([^/?#]*)/.exec(afterScheme)?.[1] ?? '') : '';
  // The host part of a malformed URL could still hold "user:password@"; keep what follows.
  return { scheme, host: host.slice(host.lastIndexOf('@') + 1) };
}

/**
 * The parameters of an "auth-callback" URL. `attempt` is the hash of the sign-in attempt the
 * server finished; the caller decides whether that attempt is one of its own.
 */
export function readAuthCallback(url: URL): AuthCallback {
  const accessToken = url.searchParams.get('accessToken');
  const refreshToken = url.searchParams.get('refreshToken');
  const userText = url.searchParams.get('user');
  if (!accessToken || !refreshToken || !userText) return { kind: 'incomplete' };
  const attempt = url.searchParams.get('attempt') || null;
  try {
    return { kind: 'complete', accessToken, refreshToken, user: JSON.parse(userText), attempt };
  } catch {
    return { kind: 'invalid-user' };
  }
}

/** The query parameters of every "#"-separated part of the URL, later parts winning. */
function mergedParameters(text: string): URLSearchParams {
  const merged = new URLSearchParams();
  text.split('#').forEach((part, index) => {
    const question = part.indexOf('?');
    // The first part is the URL itself; later parts are fragments that may or may not start with "?".
    const query = question >= 0 ? part.slice(question + 1) : index === 0 ? '' : part;
    new URLSearchParams(query).forEach((value, key) => merged.set(key, value));
  });
  return merged;
}

export function brokerageResult(text: string): BrokerageCallbackResult {
  const params = mergedParameters(text);
  const status = (params.get('status') ?? '').toUpperCase();
  const result: BrokerageCallbackResult = { status: status === 'ERROR' || status === 'ABANDONED' ? status : 'SUCCESS' };
  const errorCode = params.get('error_code');
  const statusCode = params.get('status_code');
  if (errorCode !== null) result.errorCode = errorCode;
  if (statusCode !== null) result.statusCode = statusCode;
  return result;
}
