/**
 * The Apple and Google buttons of one button group: which provider is starting, which result is
 * awaited, the attempt's polling session and whether the sheet is up; the flows that move them
 * (sheet, browser fallback with its wait, native Apple ID), the background poll and the manual
 * completion of the "Completing sign-in…" button.
 *
 * Everything outside (session store, shell, network, analytics, texts) comes in through `deps`,
 * so the flows run the same in the page and under fake timers in tests.
 */
import type { AuthAttempt } from '../../../foundation/session/authAttempt';
import type { ApplePayload, SessionData, UserRecord } from '../../../foundation/session';
import { buildAuthorizationUrl, buildState, platformHint } from '../logic/authorizationUrl';
import { sessionFromCallbackUrl } from '../logic/callbackUrl';
import {
  classifyProviderFailure,
  failureMessage,
  isCancellation,
} from '../logic/failureClassification';
import {
  BACKGROUND_POLL_LIMIT,
  CALLBACK_SCHEME,
  FLOW_COMPLETED_BY_DEEPLINK,
  FLOW_NOT_COMPLETED,
  MANUAL_COMPLETION_ATTEMPTS,
  POLL_INTERVAL_MS,
} from '../logic/flowConstants';
import { manualCompletionDelay } from '../logic/manualCompletion';
import type { PollOutcome } from '../logic/pollReply';
import type { Provider, ProviderConfig } from '../providerConfig';
import { waitForBrowserSignIn } from './browserWait';
import type { AppleSignInResult } from './shellSignIn';

export type ButtonGroupMode = 'register' | 'login';

export interface ProviderFlowState {
  /** A provider flow is starting (its button shows a spinner). */
  busyProvider: Provider | null;
  /** A result is awaited (the button shows "Completing sign-in…" and completes manually). */
  pendingProvider: Provider | null;
  /** The polling session (attempt verifier) of the current attempt. */
  pendingSessionId: string | null;
  sheetOpen: boolean;
}

export const IDLE_FLOW_STATE: ProviderFlowState = {
  busyProvider: null,
  pendingProvider: null,
  pendingSessionId: null,
  sheetOpen: false,
};

/** Keys of the flow's user-facing texts; `text` turns them into the current language. */
export type FlowTextKey =
  | 'appleFailed'
  | 'googleFailed'
  | 'appleNotDetected'
  | 'googleNotDetected'
  | 'signInError'
  | 'providerSignInError'
  | 'providerTimedOut';

export interface ProviderFlowDeps {
  auth: {
    isLoading(): boolean;
    isAuthenticated(): boolean;
    accessToken(): string | null;
    setTokens(accessToken: string, refreshToken: string, user: UserRecord): Promise<void>;
    loginWithApple(payload: ApplePayload): Promise<boolean>;
    clearError(): void;
    setError(message: string): void;
  };
  platform: {
    isIOSLike: boolean;
    /** The device has the web-authentication sheet (Mac, iOS-like, or our Linux shell). */
    hasSheet: boolean;
    /** The App Store channel or an iOS-like device: the native Apple ID sheet may be used. */
    nativeAppleChannel: boolean;
  };
  shell: {
    webAuthSupported(): Promise<boolean>;
    startWebAuth(authUrl: string, callbackScheme: string): Promise<string>;
    appleSignInSupported(): Promise<boolean>;
    appleSignIn(nonce: string): Promise<AppleSignInResult>;
    bringForward(): Promise<void>;
    openBrowser(url: string): Promise<boolean>;
  };
  attempts: {
    begin(): Promise<AuthAttempt>;
    end(attemptHash: string): void;
  };
  poll(provider: Provider, verifier: string): Promise<PollOutcome>;
  config: ProviderConfig;
  randomId(): string;
  track(event: string, properties: Record<string, unknown>): void;
  text(key: FlowTextKey, params?: Record<string, string>): string;
  log: { warn(...args: unknown[]): void; error(...args: unknown[]): void };
  /** Window events for the browser wait. */
  events: EventTarget;
}

export interface ProviderFlow {
  getState(): ProviderFlowState;
  subscribe(listener: (state: ProviderFlowState) => void): () => void;
  /** A press of the provider's button: starts a flow, or completes manually while one is pending. */
  press(provider: Provider): void;
  /** The page switched from signed out to signed in: the attempt is over. */
  signedIn(): void;
  /** The buttons are gone: stop every poll and wait. */
  dispose(): void;
}

const PROVIDER_NAMES: Record<Provider, string> = { apple: 'Apple', google: 'Google' };

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** `mode` names the form the buttons sit in at the moment of a press (for analytics). */
export function createProviderFlow(deps: ProviderFlowDeps, mode: () => ButtonGroupMode): ProviderFlow {
  let state: ProviderFlowState = IDLE_FLOW_STATE;
  let attemptHash: string | null = null;
  const listeners = new Set<(state: ProviderFlowState) => void>();
  /** Advanced whenever the attempt is over; running loops and waits stop when it moves. */
  let epoch = 0;
  let waitAbort: AbortController | null = null;
  let backgroundKey: string | null = null;
  let disposed = false;

  function set(patch: Partial<ProviderFlowState>): void {
    if (disposed) return;
    state = { ...state, ...patch };
    for (const listener of listeners) listener(state);
    syncBackgroundPoll();
  }

  /** Forgets the polling session; the attempt can no longer be completed by a callback. */
  function dropAttempt(): Partial<ProviderFlowState> {
    if (attemptHash) deps.attempts.end(attemptHash);
    attemptHash = null;
    return { pendingSessionId: null };
  }

  function report(error: unknown, provider: Provider): void {
    const classified = classifyProviderFailure(error, provider);
    if (classified) deps.track(classified.event, classified.properties);
  }

  /** Hands a session to the store (once per page: a session already held is not applied again). */
  async function complete(session: SessionData, provider: Provider): Promise<void> {
    if (!(deps.auth.isAuthenticated() && deps.auth.accessToken() === session.accessToken)) {
      await deps.auth.setTokens(session.accessToken, session.refreshToken, session.user);
      deps.track('auth_succeeded', { method: provider });
    }
    await deps.shell.bringForward();
  }

  // ---------------------------------------------------------------------------------------------
  // Background poll: runs while both a pending provider and a polling session are set.

  function syncBackgroundPoll(): void {
    const { pendingProvider, pendingSessionId } = state;
    const key = pendingProvider && pendingSessionId ? `${pendingProvider}|${pendingSessionId}` : null;
    if (key === backgroundKey) return;
    backgroundKey = key;
    if (pendingProvider && pendingSessionId) void backgroundPoll(pendingProvider, pendingSessionId, key!);
  }

  async function backgroundPoll(provider: Provider, verifier: string, key: string): Promise<void> {
    for (let attempt = 0; attempt < BACKGROUND_POLL_LIMIT; attempt++) {
      if (attempt > 0) await sleep(POLL_INTERVAL_MS);
      if (backgroundKey !== key || disposed) return;
      let outcome: PollOutcome;
      try {
        outcome = await deps.poll(provider, verifier);
      } catch {
        continue;
      }
      if (backgroundKey !== key || disposed) return;
      if (outcome.kind === 'success') {
        set({ pendingProvider: null, sheetOpen: false, ...dropAttempt() });
        try {
          await complete(outcome.session, provider);
        } catch (error) {
          deps.log.error('[Auth] the signed-in session could not be applied:', failureMessage(error));
        }
        return;
      }
      if (outcome.kind === 'failure' && outcome.status === 400) {
        deps.auth.setError(outcome.error ?? deps.text('signInError'));
        set({ pendingProvider: null, ...dropAttempt() });
        return;
      }
    }
  }

  // ---------------------------------------------------------------------------------------------
  // The provider flows.

  function failedText(provider: Provider): string {
    return deps.text(provider === 'apple' ? 'appleFailed' : 'googleFailed');
  }

  async function nativeAppleApplies(): Promise<boolean> {
    return deps.platform.nativeAppleChannel && (await deps.shell.appleSignInSupported());
  }

  async function runNativeApple(): Promise<void> {
    set({ pendingProvider: 'apple', sheetOpen: true });
    try {
      const result = await deps.shell.appleSignIn(deps.randomId());
      const ok = await deps.auth.loginWithApple({
        identityToken: result.identityToken,
        authorizationCode: result.authorizationCode ?? '',
        email: result.email,
        fullName: result.fullName,
      });
      if (ok) await deps.shell.bringForward();
      set({ pendingProvider: null, sheetOpen: false, ...dropAttempt() });
    } catch (error) {
      report(error, 'apple');
      set({ pendingProvider: null, sheetOpen: false, ...dropAttempt() });
      if (isCancellation(error)) return;
      deps.log.error('[Apple Sign-In] Native flow failed:', failureMessage(error));
      deps.auth.setError(deps.text('appleFailed'));
    }
  }

  /** Tries the sheet; true when the flow is over (signed in or cancelled), false to fall back. */
  async function trySheet(provider: Provider, authUrl: string, hash: string, myEpoch: number): Promise<boolean> {
    set({ pendingProvider: provider, sheetOpen: true });
    let session: SessionData | null;
    try {
      session = sessionFromCallbackUrl(await deps.shell.startWebAuth(authUrl, CALLBACK_SCHEME), hash);
      if (!session) {
        throw new Error(
          provider === 'apple'
            ? 'Apple in-app sheet: tokens missing from callback'
            : 'Google sheet (web client): tokens missing from captured vask callback',
        );
      }
    } catch (error) {
      set({ sheetOpen: false });
      if (isCancellation(error)) {
        report(error, provider);
        if (myEpoch === epoch) set({ pendingProvider: null, ...dropAttempt() });
        return true;
      }
      if (myEpoch !== epoch) return true;
      deps.log.warn(
        provider === 'apple'
          ? '[Apple] ASWeb in-app sheet failed on mac host, falling back to browser:'
          : '[Google] in-app sheet failed, falling back to system browser:',
        failureMessage(error),
      );
      return false;
    }
    if (myEpoch === epoch) set({ pendingProvider: null, sheetOpen: false, ...dropAttempt() });
    await complete(session, provider);
    return true;
  }

  async function runBrowserWait(provider: Provider, verifier: string, myEpoch: number): Promise<void> {
    waitAbort?.abort();
    const abort = new AbortController();
    waitAbort = abort;
    try {
      const session = await waitForBrowserSignIn({
        poll: () => deps.poll(provider, verifier),
        label: failedText(provider),
        focusHeuristic: provider === 'apple' && !deps.platform.isIOSLike,
        events: deps.events,
        signal: abort.signal,
      });
      if (myEpoch === epoch) set({ pendingProvider: null, ...dropAttempt() });
      await complete(session, provider);
    } catch (error) {
      if (abort.signal.aborted && myEpoch !== epoch) return;
      report(error, provider);
      const message = failureMessage(error);
      if ([FLOW_NOT_COMPLETED, 'timed out', FLOW_COMPLETED_BY_DEEPLINK].some((marker) => message.includes(marker))) {
        return; // the background poll and the manual completion stay available
      }
      if (myEpoch !== epoch) return;
      deps.auth.setError(message || failedText(provider));
      set({ pendingProvider: null, ...dropAttempt() });
    } finally {
      if (waitAbort === abort) waitAbort = null;
    }
  }

  function handleEarlyFailure(error: unknown, provider: Provider, myEpoch: number): void {
    const message = failureMessage(error);
    if (message.includes(FLOW_COMPLETED_BY_DEEPLINK) || deps.auth.isAuthenticated() || myEpoch !== epoch) return;
    report(error, provider);
    set({ pendingProvider: null, ...dropAttempt() });
    const lower = message.toLowerCase();
    if (lower.includes('popup_closed_by_user')) return;
    if (lower.includes(FLOW_NOT_COMPLETED)) {
      deps.auth.setError(deps.text(provider === 'apple' ? 'appleNotDetected' : 'googleNotDetected'));
      return;
    }
    if (!['cancelled', 'canceled', 'user_cancelled', 'popup_closed'].some((word) => lower.includes(word))) {
      deps.auth.setError(message || failedText(provider));
    }
  }

  async function runProvider(provider: Provider): Promise<void> {
    const myEpoch = epoch;
    try {
      if (provider === 'apple') {
        set({ pendingProvider: 'apple' });
        if (await nativeAppleApplies()) {
          await runNativeApple();
          return;
        }
      }
      const attempt = await deps.attempts.begin();
      if (myEpoch !== epoch || disposed) {
        deps.attempts.end(attempt.attemptHash);
        return;
      }
      dropAttempt();
      attemptHash = attempt.attemptHash;
      set({ pendingSessionId: attempt.verifier });
      const authUrl = buildAuthorizationUrl(
        provider,
        deps.config,
        buildState(attempt.attemptHash, platformHint(deps.platform.isIOSLike)),
        attempt.attemptHash,
      );

      if (deps.platform.hasSheet && (await deps.shell.webAuthSupported())) {
        if (await trySheet(provider, authUrl, attempt.attemptHash, myEpoch)) return;
      }
      if (myEpoch !== epoch) return;

      if (!(await deps.shell.openBrowser(authUrl))) throw new Error(failedText(provider));
      if (myEpoch !== epoch) return;
      set({ pendingProvider: provider, sheetOpen: false, busyProvider: null });
      void runBrowserWait(provider, attempt.verifier, myEpoch);
    } catch (error) {
      handleEarlyFailure(error, provider, myEpoch);
    } finally {
      if (myEpoch === epoch) set({ busyProvider: null, sheetOpen: false });
    }
  }

  // ---------------------------------------------------------------------------------------------
  // Manual completion: the "Completing sign-in…" button polls on its own, backing off.

  async function completeManually(provider: Provider): Promise<void> {
    deps.auth.clearError();
    set({ busyProvider: provider });
    const verifier = state.pendingSessionId;
    if (!verifier) {
      set({ busyProvider: null });
      start(provider);
      return;
    }
    const myEpoch = epoch;
    for (let attempt = 0; attempt < MANUAL_COMPLETION_ATTEMPTS; attempt++) {
      let outcome: PollOutcome | null = null;
      try {
        outcome = await deps.poll(provider, verifier);
      } catch {
        outcome = null;
      }
      if (myEpoch !== epoch || disposed) return;
      if (outcome?.kind === 'success') {
        set({ pendingProvider: null, busyProvider: null, ...dropAttempt() });
        await complete(outcome.session, provider).catch((error: unknown) =>
          deps.log.error('[Auth] the signed-in session could not be applied:', failureMessage(error)),
        );
        return;
      }
      if (outcome?.kind === 'failure' && outcome.status === 400) {
        deps.auth.setError(outcome.error ?? deps.text('providerSignInError', { provider }));
        set({ pendingProvider: null, busyProvider: null, ...dropAttempt() });
        return;
      }
      if (attempt < MANUAL_COMPLETION_ATTEMPTS - 1) {
        await sleep(manualCompletionDelay(attempt));
        if (myEpoch !== epoch || disposed) return;
      }
    }
    set({ pendingProvider: null, busyProvider: null, ...dropAttempt() });
    deps.auth.setError(deps.text('providerTimedOut', { provider: PROVIDER_NAMES[provider] }));
  }

  /** The common start of a press. */
  function start(provider: Provider): void {
    deps.track('auth_method_selected', { method: provider, mode: mode() });
    deps.auth.clearError();
    set({ busyProvider: provider });
    void runProvider(provider);
  }

  return {
    getState: () => state,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    press(provider) {
      if (disposed || deps.auth.isLoading() || state.busyProvider) return;
      if (state.pendingProvider === provider) {
        void completeManually(provider);
        return;
      }
      if (state.pendingProvider) return; // the other provider's button is disabled meanwhile
      start(provider);
    },
    signedIn() {
      epoch++;
      waitAbort?.abort();
      set({ ...IDLE_FLOW_STATE, ...dropAttempt() });
    },
    dispose() {
      epoch++;
      waitAbort?.abort();
      dropAttempt();
      disposed = true;
      backgroundKey = null;
      listeners.clear();
    },
  };
}
