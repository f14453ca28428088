/**
 * Which errors are worth a report, and how they read. Noise from the shell bridge, client-side
 * HTTP 4xx answers, the embedded market widgets and local development never leaves the page.
 */

const IGNORED_MESSAGE_PATTERNS: readonly RegExp[] = [
  /reading 'transformCallback'/,
  /__VASK_INTERNALS__|__VASK__/,
  /Error: (?:POST|GET|PUT|DELETE|PATCH) \S+:? 4[0-4]\d\b/,
  /error sending request for url/i,
];

export function isIgnoredMessage(message: string): boolean {
  return IGNORED_MESSAGE_PATTERNS.some((pattern) => pattern.test(message));
}

const LOCAL_HOSTS = new Set(['localhost', '127.0.0.1', '0.0.0.0']);
const EMBEDDED_WIDGET_SCRIPT = /embed-widget-[\w-]+\.js/;

export interface ReportCandidate {
  message: string;
  error: unknown;
  handled: boolean;
  environment: string;
  pageHost: string;
}

function httpStatusOf(error: unknown): number | null {
  if (!error || typeof error !== 'object') return null;
  const status = (error as { status?: unknown }).status;
  return typeof status === 'number' ? status : null;
}

function stackOf(error: unknown): string {
  if (error instanceof Error && typeof error.stack === 'string') return error.stack;
  return '';
}

export function shouldDropReport(candidate: ReportCandidate): boolean {
  if (isIgnoredMessage(candidate.message)) return true;
  const status = httpStatusOf(candidate.error);
  if (!candidate.handled && status !== null && status >= 400 && status <= 499) return true;
  if (candidate.message.includes('contentWindow is not available')) return true;
  if (EMBEDDED_WIDGET_SCRIPT.test(stackOf(candidate.error))) return true;
  if (candidate.environment === 'development') return true;
  if (LOCAL_HOSTS.has(candidate.pageHost)) return true;
  return false;
}

interface ApiErrorLike {
  name: 'ApiError';
  method: string;
  path: string;
  status: number;
  detail?: string;
}

function isApiErrorLike(error: unknown): error is ApiErrorLike {
  if (!error || typeof error !== 'object') return false;
  const e = error as Record<string, unknown>;
  return e.name === 'ApiError' && typeof e.method === 'string' && typeof e.path === 'string' && typeof e.status === 'number';
}

/** The message a report carries: API failures read "GET /path: 503 detail", others their own message. */
export function reportedMessage(error: unknown): string {
  if (isApiErrorLike(error)) {
    const detail = typeof error.detail === 'string' && error.detail.trim() !== '' ? ` ${error.detail}` : '';
    return `${error.method} ${error.path}: ${error.status}${detail}`;
  }
  if (error instanceof Error) return error.message;
  if (typeof error === 'string') return error;
  try {
    return JSON.stringify(error) ?? String(error);
  } catch {
    return String(error);
  }
}
