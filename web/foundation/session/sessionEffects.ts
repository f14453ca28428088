/**
 * Stores outside the foundation follow the session through these hooks instead of the session
 * store importing them: watchlists load after sign-in, the brokerage store resets on a change of
 * account, feedback, brokerage and alert rules reset at sign-out. Each handler runs isolated: one
 * failing never stops the session flow or the other handlers.
 */
import { onSessionChange } from '../api/sessionGeneration';
import type { UserRecord } from './types';

export interface SessionAppliedInfo {
  user: UserRecord;
  /** A new account took over this page (sign-in, restore, or a switch of account). */
  accountChanged: boolean;
  /** The session came from storage at start-up. */
  restored: boolean;
}

export interface SessionEffectHandlers {
  /** After a session was applied: load the account's data (watchlists, brokerage offer check). */
  sessionApplied?: (info: SessionAppliedInfo) => void;
  /** The signed-in user id is about to change (reset stores keyed to the user). */
  userChanged?: (previousUserId: string, nextUser: UserRecord) => void;
  /** After a sign-out: reset the stores that belong to the account. */
  signedOut?: () => void;
  /**
   * A session ends or is replaced (sign-in, sign-out, another account), before its tokens are
   * dropped: work tied to it stops, server state it registered is removed with its access token.
   */
  sessionEnding?: (outgoingAccessToken: string | null) => void;
}

const registered = new Set<SessionEffectHandlers>();

export function registerSessionEffects(handlers: SessionEffectHandlers): () => void {
  registered.add(handlers);
  return () => {
    registered.delete(handlers);
  };
}

export function runSessionEffect<K extends keyof SessionEffectHandlers>(
  name: K,
  ...args: Parameters<NonNullable<SessionEffectHandlers[K]>>
): void {
  for (const handlers of [...registered]) {
    const handler = handlers[name] as ((...a: typeof args) => void) | undefined;
    if (!handler) continue;
    try {
      handler(...args);
    } catch (error) {
      console.error(`[Auth] session effect "${name}" failed:`, error);
    }
  }
}

// Every change of session generation reaches the features as one effect.
onSessionChange((outgoingAccessToken) => runSessionEffect('sessionEnding', outgoingAccessToken));
