/**
 * What a failed account call shows. A server reply is shown only when it is a plain sentence
 * fit for the user; network failures, time-outs and server internals fall back to the caller's
 * localized text.
 */
import { displayableDetail } from '../../foundation/api/errorDetail';
import { ApiError, isAbortError, isNetworkFailure } from '../../foundation/api/errors';

export function statusOf(error: unknown): number | null {
  if (!error || typeof error !== 'object') return null;
  const status = (error as { status?: unknown }).status;
  return typeof status === 'number' ? status : null;
}

export function failureText(error: unknown, fallback: string): string {
  if (error instanceof ApiError) return error.message;
  if (isAbortError(error) || isNetworkFailure(error)) return fallback;
  if ((error as { name?: unknown } | null)?.name === 'TimeoutError') return fallback;
  const message = error instanceof Error ? error.message.trim() : '';
  const status = statusOf(error);
  if (status !== null) return displayableDetail(status, message) ?? fallback;
  return message !== '' ? message : fallback;
}
