import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const post = vi.fn(() => Promise.resolve({}));
const shellFetch = vi.fn();
const authState = { accessToken: null as string | null, isAuthenticated: false };

vi.mock('../api/apiClient', () => ({ apiClient: { post } }));
vi.mock('../api/shellFetch', () => ({ shellFetch }));
vi.mock('../session/authStore', () => ({ useAuthStore: { getState: () => authState } }));

function jsonResponse(body: unknown, status = 200): Response {
  return new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });
}

async function freshStore() {
  vi.resetModules();
  return (await import('./announcementStore')).useAnnouncementStore;
}

const announcement = (mode: string, id = 'spring/launch') => ({ id, type: 'announcement', title: 'Spring', mode });

describe('announcement store', () => {
  beforeEach(() => {
    post.mockClear();
    shellFetch.mockReset();
    authState.accessToken = null;
    authState.isAuthenticated = false;
  });
  afterEach(() => vi.restoreAllMocks());

  it('shares one request between concurrent calls and sends token and device id', async () => {
    authState.accessToken = 'tok';
    authState.isAuthenticated = true;
    shellFetch.mockResolvedValue(jsonResponse({ versionStatus: 'update_available', latestVersion: '2.0.0', optionsFlowEnabled: false }));
    const store = await freshStore();
    await Promise.all([store.getState().fetchConfig(), store.getState().fetchConfig()]);
    expect(shellFetch).toHaveBeenCalledTimes(1);
    const [url, init] = shellFetch.mock.calls[0] as [string, RequestInit];
    expect(url).toMatch(/\/app\/config\?app=vask_terminal&platform=\w+&version=0\.0\.0&locale=(en|es)$/);
    expect(init.headers).toMatchObject({ 'Content-Type': 'application/json', Authorization: 'Bearer tok', 'X-Device-Id': expect.any(String) });
    expect(store.getState()).toMatchObject({ versionStatus: 'update_available', latestVersion: '2.0.0', optionsFlowEnabled: false, fetched: true, error: null });
  });

  it('records a failed answer and keeps the defaults', async () => {
    shellFetch.mockResolvedValue(jsonResponse({ message: 'down' }, 503));
    const store = await freshStore();
    await store.getState().fetchConfig();
    expect(store.getState()).toMatchObject({ error: 'GET /app/config: 503', announcement: null, optionsFlowEnabled: true, loading: false });
    expect(shellFetch).toHaveBeenCalledTimes(1);
  });

  it('records a network failure without throwing', async () => {
    shellFetch.mockRejectedValue(new TypeError('Failed to fetch'));
    const store = await freshStore();
    await expect(store.getState().fetchConfig()).resolves.toBeUndefined();
    expect(store.getState().error).toBe('Failed to fetch');
  });

  it('"once_forever" is remembered across restarts, posted with an encoded id, and ignored when sent again', async () => {
    shellFetch.mockImplementation(() => Promise.resolve(jsonResponse({ announcement: announcement('once_forever') })));
    let store = await freshStore();
    await store.getState().fetchConfig();
    store.getState().dismissAnnouncement();
    expect(store.getState().announcement).toBeNull();
    expect(JSON.parse(localStorage.getItem('vask:dismissedAnnouncements')!)).toEqual(['spring/launch']);
    expect(post).toHaveBeenCalledWith('/app/announcement/spring%2Flaunch/dismiss');

    store = await freshStore();
    await store.getState().fetchConfig();
    expect(store.getState().announcement).toBeNull();
  });

  it.each([
    ['every_open', true],
    ['session', true],
  ])('"%s" is not remembered after a restart (shows again: %s)', async (mode, showsAgain) => {
    shellFetch.mockImplementation(() => Promise.resolve(jsonResponse({ announcement: announcement(mode) })));
    let store = await freshStore();
    await store.getState().fetchConfig();
    store.getState().dismissAnnouncement();
    expect(store.getState().announcement).toBeNull();
    expect(post).not.toHaveBeenCalled();
    expect(localStorage.getItem('vask:dismissedAnnouncements')).toBeNull();
    store = await freshStore();
    await store.getState().fetchConfig();
    expect(store.getState().announcement !== null).toBe(showsAgain);
  });

  it('a session-only dismissal hides the announcement for the rest of the page, even when fetched again', async () => {
    shellFetch.mockImplementation(() => Promise.resolve(jsonResponse({ announcement: announcement('session') })));
    const store = await freshStore();
    await store.getState().fetchConfig();
    store.getState().dismissAnnouncement();
    await store.getState().fetchConfig();
    expect(store.getState().announcement).toBeNull();
  });

  it('closes a forced update only when it is dismissible', async () => {
    shellFetch.mockResolvedValue(jsonResponse({ forceUpdate: { title: 'Update', dismissible: false } }));
    const store = await freshStore();
    await store.getState().fetchConfig();
    store.getState().dismissForceUpdate();
    expect(store.getState().forceUpdate).not.toBeNull();
    store.setState({ forceUpdate: { ...store.getState().forceUpdate!, dismissible: true } });
    store.getState().dismissForceUpdate();
    expect(store.getState().forceUpdate).toBeNull();
  });
});
