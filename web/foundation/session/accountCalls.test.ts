import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeAuthServer } from './testing/fakeAuthServer';
import { FakeShellStore } from './testing/fakeShellStore';
import { installBrowser, installShell, openWindow, setUpWindows, tearDownWindows, type TestWindow } from './testing/windows';

vi.mock('./pageReload', () => ({ reloadPage: vi.fn() }));

let server: FakeAuthServer;
let disk: FakeShellStore;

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

const state = (w: TestWindow) => w.useAuthStore.getState();
const UNREACHABLE = "Couldn't reach the server. Please check your connection and try again.";

async function signedIn() {
  const alice = server.addAccount('alice@example.com', 'pw');
  installShell(server, disk);
  const w = await openWindow();
  await state(w).initialize();
  expect(await state(w).login('alice@example.com', 'pw')).toBe(true);
  return { w, alice };
}

describe('e-mail sign-in calls that get no answer', () => {
  it.each([
    ['login', 'POST /auth/login', (w: TestWindow) => state(w).login('alice@example.com', 'pw')],
    ['register', 'POST /auth/register', (w: TestWindow) => state(w).register('new@example.com', 'long enough')],
    ['forgot', 'POST /auth/forgot-password', (w: TestWindow) => state(w).forgotPassword('alice@example.com')],
  ])('%s gives up after 20 s with the unreachable text and the form enabled again', async (_name, route, attempt) => {
    vi.useFakeTimers();
    server.addAccount('alice@example.com', 'pw');
    server.faults.set(route, 'hang');
    installBrowser(server);
    const w = await openWindow();
    let result: boolean | undefined;
    void attempt(w).then((r) => (result = r));
    await vi.advanceTimersByTimeAsync(19_000);
    expect(state(w).isLoading).toBe(true);
    await vi.advanceTimersByTimeAsync(1_000);
    expect(result).toBe(false);
    expect(state(w)).toMatchObject({ isLoading: false, isAuthenticated: false, error: UNREACHABLE });
  });
});

describe('account deletion', () => {
  it('leaves tokens, user and session generation untouched when the server fails', async () => {
    const { w } = await signedIn();
    const before = { ...state(w) };
    const generation = w.api.currentSessionGeneration();
    const storedBefore = { ...disk.disk };
    const pending = w.api.apiClient.get('/watchlists');
    server.faults.set('DELETE /users/me', 500);

    await expect(state(w).deleteAccount()).rejects.toMatchObject({ status: 500 });

    expect(w.api.currentSessionGeneration()).toBe(generation);
    expect(state(w)).toMatchObject({
      isAuthenticated: true,
      accessToken: before.accessToken,
      refreshToken: before.refreshToken,
      user: before.user,
    });
    expect(disk.disk).toEqual(storedBefore);
    // Work of the account that was running meanwhile is not cancelled.
    await expect(pending).resolves.toMatchObject({ path: '/watchlists' });
    expect(w.reload).not.toHaveBeenCalled();
  });

  it('renews an expired access token once and deletes with the new one', async () => {
    const { w, alice } = await signedIn();
    const expired = state(w).accessToken!;
    server.expireAccess(expired);
    await state(w).deleteAccount();
    const deletes = server.calls.filter((c) => c.method === 'DELETE' && c.path === '/users/me');
    expect(deletes.map((c) => c.headers.authorization)).toHaveLength(2);
    expect(deletes[0]!.headers.authorization).toBe(`Bearer ${expired}`);
    expect(deletes[1]!.headers.authorization).not.toBe(`Bearer ${expired}`);
    expect(server.count('POST', '/auth/refresh')).toBe(1);
    expect(server.accounts.has(alice.id)).toBe(false);
    expect(state(w).isAuthenticated).toBe(false);
    expect(disk.disk).toEqual({});
  });

  it('fails on a second 401 after the refresh, keeping the session', async () => {
    const { w } = await signedIn();
    server.faults.set('DELETE /users/me', 401);
    await expect(state(w).deleteAccount()).rejects.toMatchObject({ status: 401 });
    expect(server.count('DELETE', '/users/me')).toBe(2);
    expect(server.count('POST', '/auth/refresh')).toBe(1);
    expect(state(w).isAuthenticated).toBe(true);
  });
});

describe('adding an e-mail address', () => {
  it('merges the answer into the user, stores it and reads the profile again', async () => {
    const { w, alice } = await signedIn();
    await state(w).addEmail('alice.new@example.com');
    expect(state(w).user).toMatchObject({ id: alice.id, email: 'alice.new@example.com' });
    expect(disk.disk['vask:user']).toContain('alice.new@example.com');
    expect(server.count('GET', '/auth/me')).toBeGreaterThanOrEqual(1);
  });

  it('reports a 409 for an address another account owns and keeps the user', async () => {
    const { w } = await signedIn();
    server.addAccount('bob@example.com', 'pw');
    await expect(state(w).addEmail('bob@example.com')).rejects.toMatchObject({ status: 409 });
    expect(state(w).user?.email).toBe('alice@example.com');
  });

  it.each([
    ['refreshes once and retries after a 401', 'expire', 2, true],
    ['fails on a second 401', 'always', 2, false],
  ] as const)('%s', async (_case, mode, posts, succeeds) => {
    const { w } = await signedIn();
    if (mode === 'expire') server.expireAccess(state(w).accessToken!);
    else server.faults.set('POST /auth/email', 401);
    const saving = state(w).addEmail('alice.new@example.com');
    if (succeeds) await expect(saving).resolves.toBeUndefined();
    else await expect(saving).rejects.toMatchObject({ status: 401 });
    expect(server.count('POST', '/auth/email')).toBe(posts);
    expect(server.count('POST', '/auth/refresh')).toBe(1);
    expect(state(w).isAuthenticated).toBe(true);
  });
});
