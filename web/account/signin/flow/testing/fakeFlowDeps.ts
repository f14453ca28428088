/** A scripted world for the provider flows: session store, shell, poll endpoint and window events. */
import { vi } from 'vitest';
import type { PollOutcome } from '../../logic/pollReply';
import { readProviderConfig, type Provider } from '../../providerConfig';
import type { FlowTextKey, ProviderFlowDeps } from '../providerFlow';

export const USER = { id: 'u1', email: 'ada@example.com' };
export const SESSION = { accessToken: 'acc', refreshToken: 'ref', user: USER };
export const API = 'http://api.test';

export interface FakeWorld {
  deps: ProviderFlowDeps;
  auth: { isLoading: boolean; isAuthenticated: boolean; accessToken: string | null; error: string | null };
  /** Poll answers, taken in order; when empty the poll answers pending. A function decides per call. */
  pollAnswers: Array<PollOutcome | Error>;
  polls: Array<{ provider: Provider; verifier: string; at: number }>;
  opened: string[];
  sheetUrls: string[];
  events: EventTarget;
  tracked: Array<[string, Record<string, unknown>]>;
  steps: string[];
  attempts: { pending: Set<string>; count: number };
  /** Resolves or rejects the sheet that is up. */
  sheet: { resolve(url: string): void; reject(reason: unknown): void } | null;
}

export interface FakeOptions {
  hasSheet?: boolean;
  webAuthSupported?: boolean;
  isIOSLike?: boolean;
  nativeAppleChannel?: boolean;
  appleSignIn?: ProviderFlowDeps['shell']['appleSignIn'];
}

const TEXTS: Record<FlowTextKey, string> = {
  appleFailed: 'Apple Sign-In failed',
  googleFailed: 'Google Sign-In failed',
  appleNotDetected: 'Apple Sign-In was not detected (complete in the opened browser tab/window, then try again).',
  googleNotDetected: 'Google Sign-In was not detected (complete in the opened browser tab/window, then try again).',
  signInError: 'Sign-in error',
  providerSignInError: '{provider} sign-in error',
  providerTimedOut: '{provider} sign-in timed out. Try again.',
};

export function verifierOf(n: number): string {
  return `verifier-${n}`.padEnd(43, 'x');
}
export function hashOf(n: number): string {
  return String(n).padStart(64, '0');
}

export function callbackFor(n: number, session = SESSION): string {
  const user = encodeURIComponent(JSON.stringify(session.user));
  return `vask://auth-callback?accessToken=${session.accessToken}&refreshToken=${session.refreshToken}&user=${user}&attempt=${hashOf(n)}`;
}

export function fakeWorld(options: FakeOptions = {}): FakeWorld {
  const world = {
    auth: { isLoading: false, isAuthenticated: false, accessToken: null, error: null },
    pollAnswers: [],
    polls: [],
    opened: [],
    sheetUrls: [],
    events: new EventTarget(),
    tracked: [],
    steps: [],
    attempts: { pending: new Set<string>(), count: 0 },
    sheet: null,
  } as unknown as FakeWorld;

  world.deps = {
    auth: {
      isLoading: () => world.auth.isLoading,
      isAuthenticated: () => world.auth.isAuthenticated,
      accessToken: () => world.auth.accessToken,
      setTokens: vi.fn(async (accessToken: string) => {
        world.steps.push('setTokens');
        world.auth.isAuthenticated = true;
        world.auth.accessToken = accessToken;
        world.auth.error = null;
      }),
      loginWithApple: vi.fn(async () => {
        world.steps.push('loginWithApple');
        return true;
      }),
      clearError: () => {
        world.auth.error = null;
      },
      setError: (message: string) => {
        world.auth.error = message;
      },
    },
    platform: {
      isIOSLike: options.isIOSLike ?? false,
      hasSheet: options.hasSheet ?? true,
      nativeAppleChannel: options.nativeAppleChannel ?? false,
    },
    shell: {
      webAuthSupported: async () => options.webAuthSupported ?? true,
      startWebAuth: (authUrl: string) => {
        world.sheetUrls.push(authUrl);
        world.steps.push('sheet');
        return new Promise<string>((resolve, reject) => {
          world.sheet = { resolve, reject };
        });
      },
      appleSignInSupported: async () => true,
      appleSignIn: options.appleSignIn ?? (async () => Promise.reject(new Error('unsupported_platform: no'))),
      bringForward: vi.fn(async () => {
        world.steps.push('forward');
      }),
      openBrowser: vi.fn(async (url: string) => {
        world.opened.push(url);
        world.steps.push('browser');
        return true;
      }),
    },
    attempts: {
      begin: async () => {
        const n = ++world.attempts.count;
        world.attempts.pending.add(hashOf(n));
        return { verifier: verifierOf(n), attemptHash: hashOf(n) };
      },
      end: (hash: string) => {
        world.attempts.pending.delete(hash);
      },
    },
    poll: async (provider: Provider, verifier: string) => {
      world.polls.push({ provider, verifier, at: Date.now() });
      const next = world.pollAnswers.shift();
      if (next instanceof Error) throw next;
      return next ?? { kind: 'pending' };
    },
    config: readProviderConfig({}, API),
    randomId: () => 'nonce-uuid',
    track: (event: string, properties: Record<string, unknown>) => {
      world.tracked.push([event, properties]);
    },
    text: (key: FlowTextKey, params?: Record<string, string>) =>
      TEXTS[key].replace(/\{(\w+)\}/g, (whole, name: string) => params?.[name] ?? whole),
    log: { warn: vi.fn(), error: vi.fn() },
    events: world.events,
  };
  return world;
}
