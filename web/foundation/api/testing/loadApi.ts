/**
 * Fresh copies of the API modules for one test: the generation, breaker, caches and refresh
 * state are module-wide, so each test imports them anew.
 */
import { vi } from 'vitest';

export async function loadApi() {
  vi.resetModules();
  const [client, errors, generation, hooks, refresh, events, transport] = await Promise.all([
    import('../apiClient'),
    import('../errors'),
    import('../sessionGeneration'),
    import('../tokenHooks'),
    import('../tokenRefresh'),
    import('../authEvents'),
    import('../shellFetch'),
  ]);
  return { ...client, ...errors, ...generation, ...hooks, ...refresh, ...events, ...transport };
}

export type Api = Awaited<ReturnType<typeof loadApi>>;

export interface FakeSession {
  access: string | null;
  refresh: string | null;
  authFailed: number;
  refreshed: Array<{ access: string; refresh: string }>;
}

/** Installs token hooks over a plain object the test can inspect and change. */
export function fakeSession(api: Api, access: string | null = 'access-1', refresh: string | null = 'refresh-1'): FakeSession {
  const session: FakeSession = { access, refresh, authFailed: 0, refreshed: [] };
  api.installTokenHooks({
    getAccessToken: () => session.access,
    getRefreshToken: () => session.refresh,
    onTokenRefreshed: async (a, r) => {
      session.access = a;
      session.refresh = r;
      session.refreshed.push({ access: a, refresh: r });
    },
    onAuthFailed: () => {
      session.authFailed += 1;
    },
  });
  return session;
}
