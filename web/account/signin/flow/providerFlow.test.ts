import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AUTH_DEEPLINK_COMPLETE_EVENT } from '../../../foundation/deepLinks/router';
import { readPollReply } from '../logic/pollReply';
import { createProviderFlow, IDLE_FLOW_STATE, type ProviderFlow } from './providerFlow';
import { callbackFor, fakeWorld, hashOf, SESSION, verifierOf, type FakeOptions, type FakeWorld } from './testing/fakeFlowDeps';

let world: FakeWorld;
let flow: ProviderFlow;

function setup(options: FakeOptions = {}, mode: 'register' | 'login' = 'login') {
  world = fakeWorld(options);
  flow = createProviderFlow(world.deps, () => mode);
}

const settle = () => vi.advanceTimersByTimeAsync(0);
const success = readPollReply(200, SESSION);

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  flow?.dispose();
  vi.useRealTimers();
});

describe('the sheet', () => {
  it.each(['apple', 'google'] as const)('%s: the callback of this attempt signs in and brings the window forward', async (provider) => {
    setup({}, 'register');
    flow.press(provider);
    await settle();
    expect(flow.getState()).toMatchObject({ busyProvider: provider, pendingProvider: provider, sheetOpen: true, pendingSessionId: verifierOf(1) });
    const state = new URL(world.sheetUrls[0]!).searchParams.get('state');
    expect(state).toBe(`${hashOf(1)}|desktop|vask://auth-callback`);

    world.sheet!.resolve(callbackFor(1));
    await settle();
    expect(world.deps.auth.setTokens).toHaveBeenCalledWith('acc', 'ref', SESSION.user);
    expect(world.steps.slice(-2)).toEqual(['setTokens', 'forward']);
    expect(flow.getState()).toEqual(IDLE_FLOW_STATE);
    expect(world.attempts.pending.size).toBe(0);
    expect(world.tracked[0]).toEqual(['auth_method_selected', { method: provider, mode: 'register' }]);
    expect(world.tracked).toContainEqual(['auth_succeeded', { method: provider }]);
  });

  it('closing the sheet ends the attempt silently and gives the buttons back', async () => {
    setup();
    flow.press('google');
    await settle();
    world.sheet!.reject(new Error('user_cancelled: User cancelled'));
    await settle();
    expect(flow.getState()).toEqual(IDLE_FLOW_STATE);
    expect(world.auth.error).toBeNull();
    expect(world.opened).toEqual([]);
    expect(world.attempts.pending.size).toBe(0);
    expect(world.tracked).toContainEqual(['auth_cancelled', { method: 'google', reason: 'dismissed' }]);
  });

  it.each([
    ['a sheet that cannot start', () => world.sheet!.reject(new Error('no_anchor: No window to present auth sheet'))],
    ['a callback made for another attempt', () => world.sheet!.resolve(callbackFor(7))],
  ])('%s falls back to the browser with the same URL and polling session', async (_, finishSheet) => {
    setup();
    flow.press('apple');
    await settle();
    finishSheet();
    await settle();
    expect(world.opened).toEqual(world.sheetUrls);
    expect(flow.getState()).toEqual({ busyProvider: null, pendingProvider: 'apple', sheetOpen: false, pendingSessionId: verifierOf(1) });
    expect(world.deps.log.warn).toHaveBeenCalledWith('[Apple] ASWeb in-app sheet failed on mac host, falling back to browser:', expect.any(String));
    expect(world.deps.auth.setTokens).not.toHaveBeenCalled();
    world.polls.length = 0;
    await vi.advanceTimersByTimeAsync(1500);
    expect(world.polls.length).toBeGreaterThan(0);
    expect(world.polls.every((p) => p.verifier === verifierOf(1) && p.provider === 'apple')).toBe(true);
  });

  it('is not used where the device has no sheet', async () => {
    setup({ hasSheet: false });
    flow.press('google');
    await settle();
    expect(world.sheetUrls).toEqual([]);
    expect(world.opened).toHaveLength(1);
  });
});

describe('the browser', () => {
  it('a 200 with only an access token is still pending; the full session signs in once', async () => {
    setup({ webAuthSupported: false });
    world.pollAnswers.push(readPollReply(200, { accessToken: 'acc' }), readPollReply(200, { accessToken: 'acc', refreshToken: 'ref' }), success);
    flow.press('google');
    await settle();
    expect(world.deps.auth.setTokens).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1500);
    expect(world.deps.auth.setTokens).toHaveBeenCalledTimes(1);
    expect(world.auth.error).toBeNull();
    expect(world.deps.shell.bringForward).toHaveBeenCalled();
    expect(flow.getState()).toEqual(IDLE_FLOW_STATE);
  });

  it('the deep link completes once, stops the polls and leaves no error', async () => {
    setup({ webAuthSupported: false });
    flow.press('apple');
    await settle();
    // The deep-link route applies the session, tells the page, and the store switches to signed in.
    await world.deps.auth.setTokens('acc', 'ref', SESSION.user);
    world.events.dispatchEvent(new Event(AUTH_DEEPLINK_COMPLETE_EVENT));
    flow.signedIn();
    await settle();
    const polls = world.polls.length;
    world.pollAnswers.push(success, success);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(world.polls.length).toBe(polls);
    expect(world.deps.auth.setTokens).toHaveBeenCalledTimes(1);
    expect(world.auth.error).toBeNull();
    expect(flow.getState()).toEqual(IDLE_FLOW_STATE);
    expect(world.tracked.filter(([event]) => event !== 'auth_method_selected')).toEqual([]);
  });

  it('a deep link completing first ends the wait without a message', async () => {
    setup({ webAuthSupported: false });
    flow.press('google');
    await settle();
    world.events.dispatchEvent(new Event(AUTH_DEEPLINK_COMPLETE_EVENT));
    await settle();
    expect(world.auth.error).toBeNull();
    expect(flow.getState().pendingProvider).toBe('google');
  });

  it.each([
    ['back within 1.5 s: no countdown', 1000, false],
    ['back after 1.5 s: ends as abandoned 3.5 s later', 2000, true],
  ] as const)('focus heuristic, %s', async (_, awayMs, abandons) => {
    setup({ webAuthSupported: false });
    flow.press('apple');
    await settle();
    world.events.dispatchEvent(new Event('blur'));
    await vi.advanceTimersByTimeAsync(awayMs);
    world.events.dispatchEvent(new Event('focus'));
    await vi.advanceTimersByTimeAsync(3500 + 1500);
    const abandoned = world.tracked.some(([event, p]) => event === 'auth_cancelled' && p.reason === 'abandoned');
    expect(abandoned).toBe(abandons);
    // Silent either way: the background poll and the manual completion stay available.
    expect(world.auth.error).toBeNull();
    expect(flow.getState().pendingProvider).toBe('apple');
  });

  it('Google has no focus heuristic', async () => {
    setup({ webAuthSupported: false });
    flow.press('google');
    await settle();
    world.events.dispatchEvent(new Event('blur'));
    await vi.advanceTimersByTimeAsync(5000);
    world.events.dispatchEvent(new Event('focus'));
    await vi.advanceTimersByTimeAsync(10_000);
    expect(world.tracked.some(([event]) => event === 'auth_cancelled')).toBe(false);
  });

  it('a server failure on the wait shows its message and frees the buttons', async () => {
    setup({ webAuthSupported: false });
    world.pollAnswers.push({ kind: 'pending' }, readPollReply(400, { error: 'The provider refused the sign-in (access_denied).' }));
    flow.press('google');
    await vi.advanceTimersByTimeAsync(1500);
    expect(world.auth.error).toBe('The provider refused the sign-in (access_denied).');
    expect(flow.getState()).toEqual(IDLE_FLOW_STATE);
  });

  it('an opener that refuses the link shows the provider failure', async () => {
    setup({ webAuthSupported: false });
    vi.mocked(world.deps.shell.openBrowser).mockResolvedValueOnce(false);
    flow.press('apple');
    await settle();
    expect(world.auth.error).toBe('Apple Sign-In failed');
    expect(flow.getState()).toEqual(IDLE_FLOW_STATE);
  });
});

describe('the background poll', () => {
  it.each([
    [{ error: 'Sign-in link expired' }, 'Sign-in link expired'],
    [{}, 'Sign-in error'],
  ])('a 400 %j shows %j', async (body, message) => {
    setup();
    world.pollAnswers.push({ kind: 'pending' }, readPollReply(400, body));
    flow.press('apple');
    await vi.advanceTimersByTimeAsync(1500);
    expect(world.auth.error).toBe(message);
    expect(flow.getState()).toMatchObject({ pendingProvider: null, pendingSessionId: null });
  });

  it('ignores other statuses and network failures, and stops after 80 attempts', async () => {
    setup();
    world.pollAnswers.push(readPollReply(503, {}), new Error('network down'), readPollReply(404, {}));
    flow.press('apple');
    await vi.advanceTimersByTimeAsync(200_000);
    expect(world.polls).toHaveLength(80);
    expect(world.auth.error).toBeNull();
  });
});

describe('manual completion', () => {
  /** A Google attempt left waiting in the browser after the wait and the background poll ran out. */
  async function waitingAttempt() {
    setup({ webAuthSupported: false });
    flow.press('google');
    await vi.advanceTimersByTimeAsync(125_000);
    expect(flow.getState()).toMatchObject({ pendingProvider: 'google', busyProvider: null });
    world.polls.length = 0;
  }

  it('polls 8 times at floor(900 × 1.6^k) ms, then says the sign-in timed out', async () => {
    await waitingAttempt();
    const start = Date.now();
    flow.press('google');
    await settle();
    expect(flow.getState().busyProvider).toBe('google');
    await vi.advanceTimersByTimeAsync(60_000);
    expect(world.polls.map((p) => p.at - start)).toEqual([0, 900, 2340, 4644, 8330, 14228, 23665, 38764]);
    expect(world.auth.error).toBe('Google sign-in timed out. Try again.');
    expect(flow.getState()).toEqual(IDLE_FLOW_STATE);
  });

  it('signs in when a poll brings the session', async () => {
    await waitingAttempt();
    world.pollAnswers.push({ kind: 'pending' }, new Error('offline'), success);
    flow.press('google');
    await vi.advanceTimersByTimeAsync(5000);
    expect(world.polls).toHaveLength(3);
    expect(world.deps.auth.setTokens).toHaveBeenCalledTimes(1);
    expect(flow.getState()).toEqual(IDLE_FLOW_STATE);
  });

  it('a 400 without a message names the provider id', async () => {
    await waitingAttempt();
    world.pollAnswers.push(readPollReply(400, {}));
    flow.press('google');
    await settle();
    expect(world.auth.error).toBe('google sign-in error');
    expect(flow.getState().pendingProvider).toBeNull();
  });
});

describe('one attempt at a time', () => {
  it('the other provider stays idle while one is pending; the pending one completes manually', async () => {
    setup({ webAuthSupported: false });
    flow.press('apple');
    await settle();
    const selections = world.tracked.filter(([event]) => event === 'auth_method_selected').length;
    flow.press('google');
    await settle();
    expect(world.tracked.filter(([event]) => event === 'auth_method_selected')).toHaveLength(selections);
    expect(world.opened).toHaveLength(1);
    flow.press('apple');
    await settle();
    expect(flow.getState()).toMatchObject({ busyProvider: 'apple', pendingProvider: 'apple' });
  });

  it('ignores presses while the store is loading', async () => {
    setup();
    world.auth.isLoading = true;
    flow.press('google');
    await settle();
    expect(flow.getState()).toEqual(IDLE_FLOW_STATE);
    expect(world.tracked).toEqual([]);
  });
});

describe('the native Apple ID sheet', () => {
  it('hands its credential to the session store', async () => {
    setup({
      nativeAppleChannel: true,
      appleSignIn: async () => ({ userIdentifier: 'x', identityToken: 'jwt', authorizationCode: 'code', email: 'ada@example.com', fullName: 'Ada' }),
    });
    flow.press('apple');
    await settle();
    expect(world.deps.auth.loginWithApple).toHaveBeenCalledWith({ identityToken: 'jwt', authorizationCode: 'code', email: 'ada@example.com', fullName: 'Ada' });
    expect(world.sheetUrls).toEqual([]);
    expect(flow.getState()).toEqual(IDLE_FLOW_STATE);
  });

  it.each([
    ['a cancellation shows nothing', 'user_cancelled: User cancelled Apple Sign-In', null],
    ['a failure shows the Apple failure', 'missing_id_token: Apple did not return an identity token', 'Apple Sign-In failed'],
  ])('%s', async (_, reason, message) => {
    setup({ nativeAppleChannel: true, appleSignIn: async () => Promise.reject(new Error(reason)) });
    flow.press('apple');
    await settle();
    expect(world.auth.error).toBe(message);
    expect(flow.getState()).toEqual(IDLE_FLOW_STATE);
  });
});
