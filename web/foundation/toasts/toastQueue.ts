/** The toast list as plain data: at most three, each with its own expiry. */
import type { PageEventName } from '../events/pageEvents';

export const TOAST_EVENT = 'vask:toast' satisfies PageEventName;
export const MAX_TOASTS = 3;
export const DEFAULT_TOAST_TTL_MS = 4000;
export const TOAST_SWEEP_MS = 250;

export type ToastKind = 'success' | 'info' | 'warn' | 'error';

export interface ToastRequest {
  kind: ToastKind;
  message: string;
  ttl?: number;
}

export interface Toast {
  id: number;
  kind: ToastKind;
  message: string;
  expiresAt: number;
}

const KINDS: readonly ToastKind[] = ['success', 'info', 'warn', 'error'];

/** Reads an event's detail; anything without a text message is not a toast. */
export function parseToastRequest(detail: unknown): ToastRequest | null {
  if (!detail || typeof detail !== 'object') return null;
  const { kind, message, ttl } = detail as Record<string, unknown>;
  if (typeof message !== 'string' || message.trim() === '') return null;
  return {
    kind: KINDS.includes(kind as ToastKind) ? (kind as ToastKind) : 'info',
    message,
    ttl: typeof ttl === 'number' ? ttl : undefined,
  };
}

export function effectiveTtl(ttl: number | undefined): number {
  return typeof ttl === 'number' && Number.isFinite(ttl) && ttl > 0 ? ttl : DEFAULT_TOAST_TTL_MS;
}

/** Appends a toast; a fourth one pushes out the oldest. */
export function addToast(list: readonly Toast[], request: ToastRequest, id: number, now: number): Toast[] {
  const toast: Toast = { id, kind: request.kind, message: request.message, expiresAt: now + effectiveTtl(request.ttl) };
  return [...list, toast].slice(-MAX_TOASTS);
}

export function sweepExpired(list: readonly Toast[], now: number): readonly Toast[] {
  const kept = list.filter((t) => t.expiresAt > now);
  return kept.length === list.length ? list : kept;
}

export function removeToast(list: readonly Toast[], id: number): Toast[] {
  return list.filter((t) => t.id !== id);
}
