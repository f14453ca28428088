/**
 * Opens "windows" of the application for session tests: each is a fresh copy of the modules
 * (its own store, client and channel) sharing the page storage, the shell bridge and the server.
 */
import { vi, type Mock } from 'vitest';
import { installFetch } from '../../api/testing/fakeFetch';
import { FakeShellHttp } from '../../api/testing/fakeShellHttp';
import { FakeBroadcastChannel, resetBroadcastChannels } from './fakeBroadcastChannel';
import type { FakeAuthServer } from './fakeAuthServer';
import type { FakeShellStore } from './fakeShellStore';

async function loadWindowModules() {
  vi.resetModules();
  const store = await import('../authStore');
  const api = await import('../../api/index');
  const effects = await import('../sessionEffects');
  const connectivity = await import('../../connectivity/connectivityStore');
  const { reloadPage } = await import('../pageReload');
  return { ...store, api, effects, connectivity, reload: reloadPage as Mock };
}

export type TestWindow = Awaited<ReturnType<typeof loadWindowModules>>;

const opened: TestWindow[] = [];

export async function openWindow(): Promise<TestWindow> {
  const page = await loadWindowModules();
  opened.push(page);
  return page;
}

/** Routes the shell bridge to the fake store and the fake HTTP client in front of the server. */
export function installShell(server: FakeAuthServer, store: FakeShellStore): FakeShellHttp {
  const http = new FakeShellHttp(server.shellHandler);
  window.__VASK_INTERNALS__ = {
    invoke: (command, args) => (store.handles(command) ? store.invoke(command, args) : http.invoke(command, args)),
  };
  return http;
}

/** Plain browser: the web view's fetch answers from the server. */
export function installBrowser(server: FakeAuthServer): void {
  installFetch(server.handle);
}

export function setUpWindows(): void {
  vi.stubGlobal('BroadcastChannel', FakeBroadcastChannel);
}

export function tearDownWindows(): void {
  for (const w of opened.splice(0)) w.stopSessionSync();
  resetBroadcastChannels();
  delete window.__VASK_INTERNALS__;
  vi.unstubAllGlobals();
  vi.useRealTimers();
  vi.restoreAllMocks();
}
