import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeAuthServer } from '../../foundation/session/testing/fakeAuthServer';
import { installBrowser, openWindow, setUpWindows, tearDownWindows, type TestWindow } from '../../foundation/session/testing/windows';

vi.mock('../../foundation/session/pageReload', () => ({ reloadPage: vi.fn() }));

let server: FakeAuthServer;

beforeAll(async () => {
  await import('../../foundation/session/authStore');
  await import('./deviceTokens');
}, 60_000);

beforeEach(() => {
  setUpWindows();
  server = new FakeAuthServer();
  for (const level of ['info', 'warn', 'error'] as const) vi.spyOn(console, level).mockImplementation(() => {});
});
afterEach(() => tearDownWindows());

const state = (w: TestWindow) => w.useAuthStore.getState();

async function aliceWithToken() {
  server.addAccount('alice@example.com', 'pw');
  const bob = server.addAccount('bob@example.com', 'pw');
  installBrowser(server);
  const w = await openWindow();
  // Loaded after the window, so it shares that window's session store and client.
  const tokens = await import('./deviceTokens');
  await state(w).initialize();
  await state(w).login('alice@example.com', 'pw');
  await tokens.registerDeviceToken('push-token-1');
  return { w, tokens, bob };
}

const removals = () => server.calls.filter((c) => c.method === 'DELETE' && c.path === '/users/me/device-tokens');

function fetchInitOf(path: string, method: string): RequestInit {
  const calls = vi.mocked(globalThis.fetch).mock.calls;
  const match = calls.find(([url, init]) => String(url).endsWith(path) && init?.method === method);
  return match![1]!;
}

describe('device push token', () => {
  it('registers the token for the desktop build', async () => {
    const { w } = await aliceWithToken();
    const post = server.calls.find((c) => c.method === 'POST' && c.path === '/users/me/device-tokens')!;
    expect(JSON.parse(post.body!)).toEqual({ token: 'push-token-1', platform: 'desktop_web' });
    expect(post.headers.authorization).toBe(`Bearer ${state(w).accessToken}`);
  });

  it('is removed with the old account\'s token when another account signs in', async () => {
    const { w, bob } = await aliceWithToken();
    const aliceToken = state(w).accessToken;
    const bobSession = server.issue(bob.id);
    await state(w).setTokens(bobSession.accessToken, bobSession.refreshToken, server.user(bob.id) as never);
    await vi.waitFor(() => expect(removals()).toHaveLength(1));
    expect(removals()[0]!.headers.authorization).toBe(`Bearer ${aliceToken}`);
    expect(JSON.parse(removals()[0]!.body!)).toEqual({ token: 'push-token-1' });
    const init = fetchInitOf('/users/me/device-tokens', 'DELETE');
    expect(init).toMatchObject({ keepalive: true, credentials: 'omit' });
    expect(new Headers(init.headers).get('content-type')).toBe('application/json');
  });

  it('is removed at sign-out with the access token the refresh rotated in', async () => {
    const { w, tokens } = await aliceWithToken();
    const first = state(w).accessToken!;
    server.expireAccess(first);
    await w.api.apiClient.get('/portfolio');
    const rotated = state(w).accessToken;
    expect(rotated).not.toBe(first);
    await state(w).logout();
    await vi.waitFor(() => expect(removals()).toHaveLength(1));
    expect(removals()[0]!.headers.authorization).toBe(`Bearer ${rotated}`);
    expect(tokens.registeredDeviceToken()).toBeNull();
  });

  it('reports a failed removal as ApiError without holding up the sign-out', async () => {
    const { w, tokens } = await aliceWithToken();
    server.faults.set('DELETE /users/me/device-tokens', 503);
    await state(w).logout();
    expect(state(w).isAuthenticated).toBe(false);
    await expect(tokens.unregisterDeviceToken('push-token-1', 'at-x')).rejects.toMatchObject({
      name: 'ApiError',
      method: 'DELETE',
      path: '/users/me/device-tokens',
      status: 503,
    });
  });

  it('a registration overtaken by switching notifications off is dropped', async () => {
    server.addAccount('alice@example.com', 'pw');
    installBrowser(server);
    const w = await openWindow();
    const tokens = await import('./deviceTokens');
    await state(w).login('alice@example.com', 'pw');
    const registering = tokens.registerDeviceToken('push-token-2');
    await tokens.removeDeviceToken();
    await expect(registering).rejects.toMatchObject({ name: 'AbortError' });
    expect(tokens.registeredDeviceToken()).toBeNull();
  });
});
