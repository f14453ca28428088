/**
 * What the session store's parts share: the stored session, the revalidation timer, the store's
 * state (bound once the store exists) and the cross-window channel (bound once it is open).
 */
import type { StoreApi } from 'zustand';
import { isAbortError } from '../api/errors';
import { invoke, isInShell } from '../shell/bridge';
import type { AuthState } from './authStore';
import { RevalidationTimer } from './revalidation';
import type { SessionMessage } from './sessionMessages';
import { SessionPersistence } from './sessionPersistence';
import { ShellSessionStore } from './shellStore';
import type { UserRecord } from './types';

export const persistence = new SessionPersistence(isInShell() ? new ShellSessionStore((command, args) => invoke(command, args)) : null);
export const revalidation = new RevalidationTimer();

let store: StoreApi<AuthState> | null = null;
let post: ((message: SessionMessage) => void) | null = null;

export function bindSessionRuntime(parts: { store: StoreApi<AuthState>; post: (message: SessionMessage) => void }): void {
  store = parts.store;
  post = parts.post;
}

export function state(): AuthState {
  return store!.getState();
}

export function setState(partial: Partial<AuthState>): void {
  store!.setState(partial);
}

/** Tells the other windows of this profile. */
export const channel = {
  post(message: SessionMessage): void {
    post?.(message);
  },
};

export function logQuietly(context: string, error: unknown): void {
  if (isAbortError(error)) return;
  console.error(context, error);
}

export function userJson(user: UserRecord): string {
  return JSON.stringify(user);
}
