/**
 * Decides whether a server's failure detail may be shown to the user. Only plain human sentences
 * from 4xx answers pass; anything that looks like an internal (paths, exceptions, error codes,
 * markup, validator output) is replaced by the generic failure text.
 */
import { redactVendorNames, replaceVendorError } from './vendorRedaction';

const BARE_REASON_PHRASES: ReadonlySet<string> = new Set([
  'bad request',
  'unauthorized',
  'payment required',
  'forbidden',
  'forbidden resource',
  'not found',
  'method not allowed',
  'not acceptable',
  'request timeout',
  'conflict',
  'gone',
  'payload too large',
  'unsupported media type',
  "i'm a teapot",
  'misdirected',
  'unprocessable entity',
  'too many requests',
  'internal server error',
]);

// Validator output such as "email must be an email" or "each value in tags should be a string".
const FIELD_VALIDATION = /^(?:property |each value in )?[a-z][a-zA-Z0-9_.[\]]*\s+(?:must|should)\b/;

const INTERNAL_MARKERS: readonly RegExp[] = [
  /^Cannot (?:GET|POST|PUT|PATCH|DELETE|HEAD|OPTIONS) \//,
  /\b(?:GET|POST|PUT|PATCH|DELETE|HEAD|OPTIONS) \//,
  /(?:^|\s)\/\w/, // a path-like token
  /https?:\/\//i,
  /[A-Za-z0-9_]*(?:Exception|Error)\b/,
  /\bE[A-Z]{4,}\b/, // ECONNREFUSED, ETIMEDOUT…
  /[{}<>`]/,
  /prisma/i,
];

/** The detail cleaned for display, or null when it must not be shown. */
export function displayableDetail(status: number, detail: string | null | undefined): string | null {
  if (status < 400 || status > 499) return null;
  if (typeof detail !== 'string') return null;
  const text = detail.trim();
  if (text === '') return null;
  if (BARE_REASON_PHRASES.has(text.toLowerCase())) return null;
  if (FIELD_VALIDATION.test(text)) return null;
  if (INTERNAL_MARKERS.some((pattern) => pattern.test(text))) return null;
  const vendorChecked = replaceVendorError(text, '');
  if (vendorChecked === '') return null;
  return redactVendorNames(vendorChecked);
}

/** The user-facing message of an API failure: the displayable detail, else the generic text. */
export function apiErrorMessage(status: number, detail: string | null | undefined, genericText: string): string {
  return displayableDetail(status, detail) ?? genericText;
}

/** Reads `message` (a string, or an array of strings joined with ", ") from a JSON failure body. */
export function detailFromBody(body: unknown): string | undefined {
  if (!body || typeof body !== 'object') return undefined;
  const message = (body as { message?: unknown }).message;
  if (typeof message === 'string') return message;
  if (Array.isArray(message)) {
    const parts = message.filter((m): m is string => typeof m === 'string');
    return parts.length > 0 ? parts.join(', ') : undefined;
  }
  return undefined;
}
