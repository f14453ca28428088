/**
 * Reading provider failures: their text, whether they are a cancellation, and the analytics event
 * they report. Failures arrive as strings (shell commands), Error objects or plain objects with
 * `code`, `error` and `message`.
 */
import { FLOW_COMPLETED_BY_DEEPLINK, FLOW_NOT_COMPLETED } from './flowConstants';

export type SignInMethod = 'apple' | 'google';

export interface FailureEvent {
  event: 'auth_cancelled' | 'auth_failed';
  properties: { method: SignInMethod; reason: string };
}

function field(value: unknown, name: string): string | null {
  if (!value || typeof value !== 'object') return null;
  const raw = (value as Record<string, unknown>)[name];
  if (typeof raw === 'string') return raw;
  if (typeof raw === 'number') return String(raw);
  return null;
}

/** The `code` of an error object, else empty. */
export function failureCode(error: unknown): string {
  return field(error, 'code') ?? '';
}

/** The failure's message: the string itself, an Error's message, or an object's code, error and message. */
export function failureMessage(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  return ['code', 'error', 'message']
    .map((name) => field(error, name))
    .filter((part): part is string => part !== null && part !== '')
    .join(' ');
}

const CANCEL_WORDS = ['user_cancelled', 'cancelled', 'canceled'];

/** A closed sheet or a dismissed native dialog: the message, code, error or message field says so. */
export function isCancellation(error: unknown): boolean {
  const texts = [failureMessage(error), failureCode(error), field(error, 'error') ?? '', field(error, 'message') ?? ''];
  return texts.some((text) => {
    const lower = text.toLowerCase();
    return CANCEL_WORDS.some((word) => lower.includes(word));
  });
}

const IDENTIFIER = /^[a-z][a-z0-9_]{0,39}$/;

/** The analytics event a provider failure reports, or null when it reports none. */
export function classifyProviderFailure(error: unknown, method: SignInMethod): FailureEvent | null {
  const code = failureCode(error).toLowerCase();
  const text = failureMessage(error).toLowerCase();
  const cancelled = (reason: string): FailureEvent => ({ event: 'auth_cancelled', properties: { method, reason } });
  if (text.includes(FLOW_COMPLETED_BY_DEEPLINK)) return null;
  if (text.includes('user_cancelled') || text.includes('popup_closed_by_user') || code === '1001' || text.includes('error 1001')) {
    return cancelled('dismissed');
  }
  if (text.includes(FLOW_NOT_COMPLETED)) return cancelled('abandoned');
  if (text.includes('timed out')) return cancelled('timeout');
  return { event: 'auth_failed', properties: { method, reason: IDENTIFIER.test(code) ? code : 'unknown' } };
}
