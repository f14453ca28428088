import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { deferred } from '../api/testing/fakeFetch';
import { ACCOUNT_LOCAL_KEYS } from '../storage/keys';
import { FakeAuthServer } from './testing/fakeAuthServer';
import { posted } from './testing/fakeBroadcastChannel';
import { FakeShellStore } from './testing/fakeShellStore';
import { installBrowser, installShell, openWindow, setUpWindows, tearDownWindows, type TestWindow } from './testing/windows';

vi.mock('./pageReload', () => ({ reloadPage: vi.fn() }));

let server: FakeAuthServer;
let disk: FakeShellStore;

// Transform the module graph once up front, so the first test does not pay for it.
beforeAll(async () => {
  await import('./authStore');
  await import('../api/index');
}, 60_000);

beforeEach(() => {
  setUpWindows();
  server = new FakeAuthServer();
  disk = new FakeShellStore();
  for (const level of ['info', 'warn', 'error'] as const) vi.spyOn(console, level).mockImplementation(() => {});
});

afterEach(() => {
  tearDownWindows();
});

const ALICE = { email: 'alice@example.com', password: 'correct horse' };

/** Alice's session as an earlier run of the application left it in the shell store. */
function storedSession() {
  const alice = server.addAccount(ALICE.email, ALICE.password, 'Alice');
  const pair = server.issue(alice.id);
  disk.values.set('vask:accessToken', pair.accessToken);
  disk.values.set('vask:refreshToken', pair.refreshToken);
  disk.values.set('vask:user', JSON.stringify({ id: alice.id, email: alice.email, name: 'Old name' }));
  return { alice, ...pair };
}

function fillAccountData() {
  for (const key of ACCOUNT_LOCAL_KEYS) localStorage.setItem(key, '["account data"]');
  localStorage.setItem('vask:locale-override', 'de');
  localStorage.setItem('vask:sidebarWidth', '280');
}

const accountKeysLeft = () => ACCOUNT_LOCAL_KEYS.filter((key) => localStorage.getItem(key) !== null);
const state = (w: TestWindow) => w.useAuthStore.getState();

describe('start-up restore', () => {
  it('restores the stored session and validates it with the server', async () => {
    const { alice } = storedSession();
    installShell(server, disk);
    const w = await openWindow();
    await state(w).initialize();
    expect(state(w)).toMatchObject({ isAuthenticated: true, isInitialized: true, user: { id: alice.id, name: 'Alice' } });
    expect(server.count('GET', '/auth/me')).toBe(1);
    expect(disk.disk['vask:user']).toContain('"name":"Alice"');
  });

  it('renews an expired access token at start and keeps the session', async () => {
    const stored = storedSession();
    server.expireAccess(stored.accessToken);
    installShell(server, disk);
    const w = await openWindow();
    await state(w).initialize();
    expect(state(w).isAuthenticated).toBe(true);
    expect(state(w).refreshToken).not.toBe(stored.refreshToken);
    expect(server.count('POST', '/auth/refresh')).toBe(1);
    expect(disk.disk).toMatchObject({ 'vask:accessToken': state(w).accessToken, 'vask:refreshToken': state(w).refreshToken });
  });

  it.each([
    ['the network fails', 'network' as const],
    ['the server answers 500', 500],
    ['the check times out', 'hang' as const],
  ])('keeps the stored session and the account data when %s, and checks again later', async (_case, fault) => {
    vi.useFakeTimers();
    const stored = storedSession();
    fillAccountData();
    server.faults.set('GET /auth/me', fault);
    installShell(server, disk);
    const w = await openWindow();
    const restoring = state(w).initialize();
    await vi.advanceTimersByTimeAsync(10_000);
    await restoring;
    expect(state(w)).toMatchObject({ isAuthenticated: true, isInitialized: true, accessToken: stored.accessToken });
    expect(accountKeysLeft()).toEqual(ACCOUNT_LOCAL_KEYS);
    expect(disk.values.get('vask:refreshToken')).toBe(stored.refreshToken);
    expect(w.reload).not.toHaveBeenCalled();

    server.faults.clear();
    await vi.advanceTimersByTimeAsync(15_000);
    expect(server.count('GET', '/auth/me')).toBe(2);
    expect(state(w).user?.name).toBe('Alice');
  });

  it('checks an unvalidated session again as soon as the device is back online', async () => {
    vi.useFakeTimers();
    storedSession();
    server.faults.set('GET /auth/me', 'network');
    installShell(server, disk);
    const w = await openWindow();
    await state(w).initialize();
    server.faults.clear();
    w.connectivity.useConnectivityStore.getState().setOnline(false);
    w.connectivity.useConnectivityStore.getState().setOnline(true);
    await vi.advanceTimersByTimeAsync(0);
    expect(server.count('GET', '/auth/me')).toBe(2);
    expect(state(w).user?.name).toBe('Alice');
  });

  it('keeps the session when the refresh server cannot be reached either', async () => {
    vi.useFakeTimers();
    const stored = storedSession();
    server.expireAccess(stored.accessToken);
    server.faults.set('POST /auth/refresh', 503);
    installShell(server, disk);
    const w = await openWindow();
    await state(w).initialize();
    expect(state(w).isAuthenticated).toBe(true);
    expect(w.reload).not.toHaveBeenCalled();
    server.faults.clear();
    await vi.advanceTimersByTimeAsync(15_000);
    expect(state(w).refreshToken).not.toBe(stored.refreshToken);
  });

  it('signs out when the server rejects the stored refresh token', async () => {
    const stored = storedSession();
    fillAccountData();
    server.expireAccess(stored.accessToken);
    server.revokeRefresh(stored.refreshToken);
    installShell(server, disk);
    const w = await openWindow();
    await state(w).initialize();
    await vi.waitFor(() => expect(w.reload).toHaveBeenCalled());
    expect(state(w)).toMatchObject({ isAuthenticated: false, user: null, accessToken: null, isInitialized: true });
    expect(disk.disk).toEqual({});
    expect(accountKeysLeft()).toEqual([]);
  });

  it('clears a stored user that is not valid JSON and reloads', async () => {
    storedSession();
    disk.values.set('vask:user', '{"id":');
    installShell(server, disk);
    const w = await openWindow();
    await state(w).initialize();
    expect(state(w).isAuthenticated).toBe(false);
    expect(disk.disk).toEqual({});
    expect(w.reload).toHaveBeenCalledTimes(1);
    expect(server.count('GET', '/auth/me')).toBe(0);
  });

  it('runs one restore for two initialize calls, and a new one on retry', async () => {
    storedSession();
    installShell(server, disk);
    const w = await openWindow();
    await Promise.all([state(w).initialize(), state(w).initialize()]);
    expect(server.count('GET', '/auth/me')).toBe(1);
    await state(w).retrySessionRestore();
    expect(server.count('GET', '/auth/me')).toBe(2);
  });

  it('lets the start screen move on after 4 s when the restore hangs', async () => {
    vi.useFakeTimers();
    storedSession();
    disk.hang.add('load');
    installShell(server, disk);
    const w = await openWindow();
    void w.startSessionRestore();
    await vi.advanceTimersByTimeAsync(3999);
    expect(state(w).isInitialized).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(state(w).isInitialized).toBe(true);
  });

  it('takes the session of another open window without asking the server', async () => {
    server.addAccount(ALICE.email, ALICE.password);
    installBrowser(server);
    const first = await openWindow();
    await state(first).initialize();
    expect(await state(first).login(ALICE.email, ALICE.password)).toBe(true);
    const callsBefore = server.calls.length;

    const second = await openWindow();
    await state(second).initialize();
    expect(state(second)).toMatchObject({ isAuthenticated: true, accessToken: state(first).accessToken, user: { email: ALICE.email } });
    expect(server.calls.length).toBe(callsBefore);
  });

  it('shows the sign-in when nothing is stored and no other window answers', async () => {
    installShell(server, disk);
    const w = await openWindow();
    await state(w).initialize();
    expect(state(w)).toMatchObject({ isAuthenticated: false, isInitialized: true });
    expect(console.info).toHaveBeenCalledWith('[Auth] No stored tokens → showing login');
  });
});

describe('sign-in', () => {
  it('applies and stores the session in one save, keeping tokens out of local storage', async () => {
    const alice = server.addAccount(ALICE.email, ALICE.password);
    installShell(server, disk);
    const w = await openWindow();
    const succeeded = vi.fn();
    window.addEventListener('vask:auth-succeeded', succeeded);
    expect(await state(w).login(ALICE.email, ALICE.password)).toBe(true);
    window.removeEventListener('vask:auth-succeeded', succeeded);
    expect(state(w)).toMatchObject({ isAuthenticated: true, isLoading: false, error: null, user: { id: alice.id } });
    expect(disk.saves).toHaveLength(1);
    expect(disk.disk).toEqual({
      'vask:accessToken': state(w).accessToken,
      'vask:refreshToken': state(w).refreshToken,
      'vask:user': JSON.stringify(state(w).user),
    });
    expect(localStorage.getItem('vask:user')).toBe(JSON.stringify(state(w).user));
    expect(Object.values({ ...localStorage }).join()).not.toContain(state(w).refreshToken!);
    expect(sessionStorage.getItem('vask:auth-settled-at')).toMatch(/^\d+$/);
    expect(succeeded).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['a wrong password', () => {}, (w: TestWindow) => state(w).login(ALICE.email, 'wrong'), 'Invalid email or password'],
    ['a taken address', () => {}, (w: TestWindow) => state(w).register(ALICE.email, 'long enough'), 'Email already registered'],
    ['rate limiting', () => server.faults.set('POST /auth/login', 429), (w: TestWindow) => state(w).login(ALICE.email, ALICE.password), 'Too many attempts. Please try again later.'],
    ['no network', () => server.faults.set('POST /auth/login', 'network'), (w: TestWindow) => state(w).login(ALICE.email, ALICE.password), "Couldn't reach the server. Please check your connection and try again."],
    ['a server failure', () => server.faults.set('POST /auth/login', 500), (w: TestWindow) => state(w).login(ALICE.email, ALICE.password), 'An unexpected error occurred'],
  ])('shows the right message for %s', async (_case, prepare, attempt, message) => {
    server.addAccount(ALICE.email, ALICE.password);
    prepare();
    installBrowser(server);
    const w = await openWindow();
    expect(await attempt(w)).toBe(false);
    expect(state(w)).toMatchObject({ isAuthenticated: false, isLoading: false, error: message });
    state(w).clearError();
    expect(state(w).error).toBeNull();
  });

  it.each([
    ['  Bob  ', { name: 'Bob' }],
    ['   ', {}],
    [undefined, {}],
  ])('registers with the name %j sent as %j', async (name, expected) => {
    installBrowser(server);
    const w = await openWindow();
    await state(w).register('bob@example.com', 'long enough', name);
    const body = JSON.parse(server.calls.find((c) => c.path === '/auth/register')!.body!) as Record<string, string>;
    expect(body).toEqual({ email: 'bob@example.com', password: 'long enough', ...expected });
  });
});

describe('sign-out', () => {
  it('removes the account data and the stored session, keeps preferences, tells the server and reloads', async () => {
    const stored = storedSession();
    fillAccountData();
    installShell(server, disk);
    const w = await openWindow();
    await state(w).initialize();
    const refreshToken = state(w).refreshToken;
    const logoutEvents = vi.fn();
    window.addEventListener('vask:auth-logout', logoutEvents);
    await state(w).logout();
    window.removeEventListener('vask:auth-logout', logoutEvents);

    expect(accountKeysLeft()).toEqual([]);
    expect(localStorage.getItem('vask:locale-override')).toBe('de');
    expect(localStorage.getItem('vask:sidebarWidth')).toBe('280');
    expect(localStorage.getItem('vask:user')).toBeNull();
    expect(disk.disk).toEqual({});
    expect(state(w)).toMatchObject({ user: null, accessToken: null, refreshToken: null, isAuthenticated: false });
    const logoutCall = server.calls.find((c) => c.path === '/auth/logout')!;
    expect(JSON.parse(logoutCall.body!)).toEqual({ refreshToken });
    expect(logoutCall.headers.authorization).toBe(`Bearer ${stored.accessToken}`);
    expect(logoutEvents).toHaveBeenCalledTimes(1);
    expect(w.reload).toHaveBeenCalledTimes(1);
  });

  it('waits at most 1.5 s for a server that does not answer', async () => {
    vi.useFakeTimers();
    storedSession();
    server.faults.set('POST /auth/logout', 'hang');
    installShell(server, disk);
    const w = await openWindow();
    await state(w).initialize();
    void state(w).logout();
    await vi.advanceTimersByTimeAsync(1499);
    expect(w.reload).not.toHaveBeenCalled();
    expect(state(w).isAuthenticated).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(w.reload).toHaveBeenCalledTimes(1);
  });

  it('signs out and reloads the other windows', async () => {
    storedSession();
    installShell(server, disk);
    const first = await openWindow();
    await state(first).initialize();
    const second = await openWindow();
    await state(second).initialize();
    expect(state(second).isAuthenticated).toBe(true);
    await state(first).logout();
    await vi.waitFor(() => expect(state(second).isAuthenticated).toBe(false));
    // Every window's reload is the same page function: one call from each window.
    expect(second.reload).toHaveBeenCalledTimes(2);
  });

  it('deletes the account, then signs out every window without reloading this one', async () => {
    storedSession();
    installShell(server, disk);
    const w = await openWindow();
    await state(w).initialize();
    await state(w).deleteAccount();
    expect(server.count('DELETE', '/users/me')).toBe(1);
    expect(state(w).isAuthenticated).toBe(false);
    expect(posted.map((p) => (p.data as { type: string }).type)).toContain('session-cleared');
    expect(w.reload).not.toHaveBeenCalled();
    await expect(state(w).deleteAccount()).rejects.toThrow('Not authenticated');
  });
});

describe('a change of account in the page', () => {
  async function signedInAsAlice() {
    storedSession();
    const bob = server.addAccount('bob@example.com', 'pw');
    fillAccountData();
    installShell(server, disk);
    const w = await openWindow();
    await state(w).initialize();
    return { w, bob };
  }

  it('signs the previous account out before the new one arrives', async () => {
    const { w, bob } = await signedInAsAlice();
    const pending = w.api.apiClient.get('/portfolio');
    const seenAtLogout: Array<{ keys: string[]; storedUser: unknown; stateUser: unknown }> = [];
    window.addEventListener('vask:auth-logout', () =>
      seenAtLogout.push({ keys: accountKeysLeft(), storedUser: disk.values.get('vask:user'), stateUser: state(w).user?.id }),
    );
    const bobSession = server.issue(bob.id);
    await state(w).setTokens(bobSession.accessToken, bobSession.refreshToken, server.user(bob.id) as never);

    expect(seenAtLogout).toHaveLength(1);
    expect(seenAtLogout[0]!.keys).toEqual([]);
    expect(String(seenAtLogout[0]!.storedUser)).not.toContain(bob.id);
    await expect(pending).rejects.toMatchObject({ name: 'AbortError' });
    expect(state(w)).toMatchObject({ isAuthenticated: true, user: { id: bob.id } });
    expect(disk.disk['vask:user']).toContain(bob.id);
    expect(w.reload).not.toHaveBeenCalled();
  });

  it('keeps the account data when the same account is applied again', async () => {
    const { w } = await signedInAsAlice();
    const logoutEvents = vi.fn();
    window.addEventListener('vask:auth-logout', logoutEvents);
    const user = state(w).user!;
    const again = server.issue(user.id);
    await state(w).setTokens(again.accessToken, again.refreshToken, user);
    window.removeEventListener('vask:auth-logout', logoutEvents);
    expect(logoutEvents).not.toHaveBeenCalled();
    expect(accountKeysLeft()).toEqual(ACCOUNT_LOCAL_KEYS);
  });

  it('follows a session applied in another window, clearing the previous account first', async () => {
    const { w: first, bob } = await signedInAsAlice();
    const second = await openWindow();
    await state(second).initialize();
    const bobSession = server.issue(bob.id);
    await state(first).setTokens(bobSession.accessToken, bobSession.refreshToken, server.user(bob.id) as never);
    await vi.waitFor(() => expect(state(second).user?.id).toBe(bob.id));
    expect(state(second).accessToken).toBe(bobSession.accessToken);
    expect(second.reload).not.toHaveBeenCalled();
    expect(posted.filter((p) => (p.data as { type: string }).type === 'session-updated')).toHaveLength(1);
  });
});

describe('token refresh through the store', () => {
  it('refreshes once for five concurrent requests and hands the new pair to the other window', async () => {
    const stored = storedSession();
    installShell(server, disk);
    const first = await openWindow();
    await state(first).initialize();
    const second = await openWindow();
    await state(second).initialize();
    server.expireAccess(state(first).accessToken!);
    const refreshesBefore = server.count('POST', '/auth/refresh');

    const results = await Promise.all(['/a', '/b', '/c', '/d', '/e'].map((p) => first.api.apiClient.get<{ path: string }>(p)));
    expect(results.map((r) => r.path)).toEqual(['/a', '/b', '/c', '/d', '/e']);
    expect(server.count('POST', '/auth/refresh') - refreshesBefore).toBe(1);
    const { accessToken, refreshToken } = state(first);
    expect(refreshToken).not.toBe(stored.refreshToken);
    expect(disk.disk).toMatchObject({ 'vask:accessToken': accessToken, 'vask:refreshToken': refreshToken });
    await vi.waitFor(() => expect(state(second).refreshToken).toBe(refreshToken));
    expect(posted.filter((p) => (p.data as { type: string }).type === 'session-token-rotated')).toHaveLength(1);
  });
});

describe('two windows refreshing at once', () => {
  it('the window that lost the race waits for the winner\'s pair instead of signing out', async () => {
    storedSession();
    installShell(server, disk);
    const first = await openWindow();
    await state(first).initialize();
    const second = await openWindow();
    await state(second).initialize();
    server.expireAccess(state(first).accessToken!);
    // The winner's answer is held until the loser has been told the token was just rotated.
    const release = deferred<void>();
    server.refreshAnswerGate = () => release.promise;
    const refreshesBefore = server.count('POST', '/auth/refresh');

    const a = first.api.apiClient.get<{ path: string }>('/a');
    const b = second.api.apiClient.get<{ path: string }>('/b');
    await vi.waitFor(() => expect(server.count('POST', '/auth/refresh') - refreshesBefore).toBe(2));
    await new Promise((resolve) => setTimeout(resolve, 100));
    release.resolve();

    await expect(Promise.all([a, b])).resolves.toEqual([
      expect.objectContaining({ path: '/a' }),
      expect.objectContaining({ path: '/b' }),
    ]);
    expect(server.count('POST', '/auth/logout')).toBe(0);
    for (const w of [first, second]) expect(state(w).isAuthenticated).toBe(true);
    await vi.waitFor(() => expect(state(second).refreshToken).toBe(state(first).refreshToken));
  });
});

describe('legacy tokens', () => {
  it('are moved into the shell store and restored from there', async () => {
    const alice = server.addAccount(ALICE.email, ALICE.password);
    const pair = server.issue(alice.id);
    installShell(server, disk);
    const w = await openWindow();
    await w.persistLegacyTokens(pair.accessToken, pair.refreshToken, JSON.stringify({ id: alice.id, email: ALICE.email }));
    await state(w).initialize();
    expect(state(w)).toMatchObject({ isAuthenticated: true, accessToken: pair.accessToken });
    expect(disk.disk['vask:refreshToken']).toBe(pair.refreshToken);
    expect(localStorage.getItem('vask:refreshToken')).toBeNull();
  });
});
