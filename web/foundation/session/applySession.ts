/** Applying a session handed over by a sign-in, the refresh, a restore or another window. */
import { advanceSessionGeneration, captureSessionAssertion, finishHandOver, type SessionAssertion } from '../api/sessionGeneration';
import { SESSION_KEYS } from '../storage/keys';
import { writeString } from '../storage/storage';
import { holdsSession } from './sessionReducers';
import { runSessionEffect } from './sessionEffects';
import { channel, persistence, setState, state, userJson } from './sessionRuntime';
import { signOutLocally } from './signOut';
import type { SessionData } from './types';

export interface ApplyOptions {
  /** Do nothing when this exact session (same tokens, same user id and role) is already held. */
  skipIfUnchanged?: boolean;
  /** Tell the other windows ("session-updated"). */
  broadcast?: boolean;
  /** The same session goes on (token refresh, profile re-read): no new generation. */
  continuing?: boolean;
  /** The caller's assertion, for a continuing session. */
  assert?: SessionAssertion;
}

let applyTail: Promise<unknown> = Promise.resolve();

/** Applies run one after another, so two hand-overs of one session never interleave. */
function serialApply<T>(task: () => Promise<T>): Promise<T> {
  const run = applyTail.then(task, task);
  applyTail = run.catch(() => {});
  return run;
}

/** Resolves true when the session was applied, false when it was already held. */
export function applySession(session: SessionData, options: ApplyOptions = {}): Promise<boolean> {
  return serialApply(async () => {
    if (options.skipIfUnchanged && holdsSession(state(), session)) return false;
    const previous = state().user;
    const switching = previous !== null && previous.id !== session.user.id;
    if (switching) {
      // Another account arrives: the previous one is signed out first, so its per-account data
      // and caches are gone before anything of the new account is written.
      console.info('[Auth] Signed-in account changed — clearing the previous account first');
      runSessionEffect('userChanged', previous.id, session.user);
      await signOutLocally({ broadcast: false, keepStored: true });
    }
    const beginning = previous === null || switching;
    const handOver = beginning && !options.continuing;
    let assert: SessionAssertion;
    if (handOver) {
      assert = advanceSessionGeneration({ handOver: true });
    } else {
      assert = options.assert ?? captureSessionAssertion();
      assert();
    }
    try {
      await persistence.write(
        { accessToken: session.accessToken, refreshToken: session.refreshToken, userJson: userJson(session.user) },
        assert,
      );
      assert();
    } finally {
      if (handOver) finishHandOver();
    }
    writeString(SESSION_KEYS.authSettledAt, String(Date.now()), 'session');
    setState({
      user: session.user,
      accessToken: session.accessToken,
      refreshToken: session.refreshToken,
      isAuthenticated: true,
      isLoading: false,
      error: null,
      isInitialized: true,
    });
    runSessionEffect('sessionApplied', { user: session.user, accountChanged: beginning, restored: false });
    if (options.broadcast) channel.post({ type: 'session-updated', ...session });
    return true;
  });
}
