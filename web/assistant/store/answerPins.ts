/**
 * How answers reach the dashboard's pins without importing the dashboard: the page connects a
 * port; until it does, the pin actions stay hidden.
 */
import { useSyncExternalStore } from 'react';

export interface AnswerPinRequest {
  title: string;
  kind: 'table' | 'chart' | 'json';
  payload: unknown;
  sourceMessageId?: string;
  sourceToolName?: string;
}

export type AnswerPinOutcome = { ok: true } | { ok: false; duplicate: true } | { ok: false; duplicate: false; message: string };

export interface AnswerPinPort {
  subscribe(listener: () => void): () => void;
  isPinned(sourceMessageId: string | undefined, sourceToolName: string | undefined): boolean;
  pin(request: AnswerPinRequest): AnswerPinOutcome;
  unpin(sourceMessageId: string | undefined, sourceToolName: string | undefined): void;
}

let port: AnswerPinPort | null = null;
// Each listener with its subscription to the current port's pins, moved over when the port changes.
const listeners = new Map<() => void, (() => void) | undefined>();

export function setAnswerPinPort(next: AnswerPinPort | null): void {
  port = next;
  for (const [listener, off] of listeners) {
    off?.();
    listeners.set(listener, port?.subscribe(listener));
    listener();
  }
}

export function answerPinPort(): AnswerPinPort | null {
  return port;
}

function subscribeAll(listener: () => void): () => void {
  listeners.set(listener, port?.subscribe(listener));
  return () => {
    listeners.get(listener)?.();
    listeners.delete(listener);
  };
}

/** Whether pins can be made here, and whether this source is pinned; re-renders on changes. */
export function useAnswerPin(sourceMessageId: string | undefined, sourceToolName: string | undefined): { available: boolean; pinned: boolean } {
  const available = useSyncExternalStore(subscribeAll, () => port !== null);
  const pinned = useSyncExternalStore(subscribeAll, () => port?.isPinned(sourceMessageId, sourceToolName) ?? false);
  return { available, pinned };
}
