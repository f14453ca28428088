import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { UpdateHandle, UpdateOffer, UpdaterBackend } from './shellUpdater';
import type { DownloadEvent } from './updateLogic';
import { createUpdateStore, updateOnRequestWith, type UpdateStoreDeps } from './updateStore';

const offer = (version = '1.1.24', rid = 7): UpdateOffer => ({
  handle: { rid, version },
  version,
  body: `Release ${version}`,
  date: '2026-12-20T10:00:00Z',
});

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function setup(overrides: Partial<UpdateStoreDeps> = {}, backend: Partial<UpdaterBackend> = {}) {
  const fullBackend = {
    check: vi.fn<() => Promise<UpdateOffer | null>>(async () => offer()),
    downloadAndInstall: vi.fn<(handle: UpdateHandle, onEvent: (e: DownloadEvent) => void) => Promise<void>>(async () => {}),
    restart: vi.fn<() => Promise<void>>(async () => {}),
    ...backend,
  };
  const deps: UpdateStoreDeps = {
    backend: fullBackend,
    inShell: () => true,
    isMicrosoftStoreBuild: () => false,
    report: vi.fn(),
    ...overrides,
  };
  return { store: createUpdateStore(deps), backend: fullBackend, deps };
}

describe('UpdateStore check', () => {
  beforeEach(() => vi.spyOn(console, 'warn').mockImplementation(() => {}));
  afterEach(() => vi.restoreAllMocks());

  it('offers a newer release, and goes back to idle when there is none', async () => {
    const { store, backend } = setup();
    await store.getState().checkForUpdates();
    expect(store.getState()).toMatchObject({ status: 'available', availableVersion: '1.1.24', releaseNotes: 'Release 1.1.24', error: null });
    expect(store.getState().handle).toEqual({ rid: 7, version: '1.1.24' });

    vi.mocked(backend.check).mockResolvedValueOnce(null);
    await store.getState().checkForUpdates();
    expect(store.getState()).toMatchObject({ status: 'idle', availableVersion: null, handle: null, error: null });
  });

  it.each([
    ['outside the shell', { inShell: () => false }],
    ['in a Microsoft Store build', { isMicrosoftStoreBuild: () => true }],
  ])('does nothing %s and clears an old error', async (_, overrides) => {
    const { store, backend } = setup(overrides);
    store.setState({ error: 'earlier failure' });
    await store.getState().checkForUpdates();
    expect(store.getState()).toMatchObject({ status: 'idle', error: null });
    expect(backend.check).not.toHaveBeenCalled();
  });

  it.each([
    ['the release description is not valid JSON', true],
    ['the package address is not allowed: url not allowed on the configured scope: http://evil.example', true],
    ['the update check failed: connection refused', false],
    ['the update check failed: timed out', false],
  ])('stores "%s" and reports it: %s', async (message, reported) => {
    const { store, deps } = setup({}, { check: vi.fn(async () => Promise.reject(message)) });
    await store.getState().checkForUpdates();
    expect(store.getState()).toMatchObject({ status: 'idle', error: message, availableVersion: null });
    expect(console.warn).toHaveBeenCalledWith('[Updater] check failed:', message);
    if (reported) expect(deps.report).toHaveBeenCalledWith(message, { tags: { feature: 'updater', op: 'check' } });
    else expect(deps.report).not.toHaveBeenCalled();
  });

  it.each(['checking', 'downloading'] as const)('ignores a second check while %s', async (status) => {
    const { store, backend } = setup();
    store.setState({ status, availableVersion: '1.1.24' });
    await store.getState().checkForUpdates();
    expect(backend.check).not.toHaveBeenCalled();
    expect(store.getState()).toMatchObject({ status, availableVersion: '1.1.24' });
  });

  it('offers a dismissed update again at the next check', async () => {
    const { store } = setup();
    await store.getState().checkForUpdates();
    store.getState().dismiss();
    expect(store.getState()).toMatchObject({ status: 'idle', availableVersion: null, releaseNotes: null, handle: null, error: null });
    await store.getState().checkForUpdates();
    expect(store.getState().status).toBe('available');
  });
});

describe('UpdateStore download and install', () => {
  beforeEach(() => vi.spyOn(console, 'warn').mockImplementation(() => {}));
  afterEach(() => vi.restoreAllMocks());

  it('follows the progress, is ready when the download finished, and restarts once installed', async () => {
    const install = deferred<void>();
    let send: (event: DownloadEvent) => void = () => {};
    const { store, backend } = setup(
      {},
      {
        downloadAndInstall: vi.fn(async (_handle: UpdateHandle, onEvent: (e: DownloadEvent) => void) => {
          send = onEvent;
          return install.promise;
        }),
      },
    );
    await store.getState().checkForUpdates();
    const running = store.getState().downloadAndInstall();
    await vi.waitFor(() => expect(backend.downloadAndInstall).toHaveBeenCalledWith({ rid: 7, version: '1.1.24' }, expect.any(Function)));
    expect(store.getState()).toMatchObject({ status: 'downloading', downloadProgress: 0 });

    send({ event: 'Started', data: { contentLength: 400 } });
    send({ event: 'Progress', data: { chunkLength: 100 } });
    expect(store.getState().downloadProgress).toBe(25);
    // A menu check in the middle of the download changes nothing.
    await store.getState().checkForUpdates();
    expect(backend.check).toHaveBeenCalledTimes(1);
    send({ event: 'Progress', data: { chunkLength: 300 } });
    send({ event: 'Finished' });
    expect(store.getState()).toMatchObject({ status: 'ready', downloadProgress: 100 });
    expect(backend.restart).not.toHaveBeenCalled();

    install.resolve();
    await running;
    expect(backend.restart).toHaveBeenCalledTimes(1);
  });

  it('keeps the percentage at 0 until the end when the size is unknown', async () => {
    const seen: number[] = [];
    const { store } = setup(
      {},
      {
        downloadAndInstall: vi.fn(async (_h: UpdateHandle, onEvent: (e: DownloadEvent) => void) => {
          for (const event of [
            { event: 'Started', data: { contentLength: null } },
            { event: 'Progress', data: { chunkLength: 1000 } },
            { event: 'Progress', data: { chunkLength: 1000 } },
            { event: 'Finished' },
          ] as DownloadEvent[]) {
            onEvent(event);
            seen.push(store.getState().downloadProgress);
          }
        }),
      },
    );
    await store.getState().checkForUpdates();
    await store.getState().downloadAndInstall();
    expect(seen).toEqual([0, 0, 0, 100]);
  });

  it('checks again without a kept handle, and stops quietly when nothing is offered', async () => {
    const { store, backend } = setup({}, { check: vi.fn(async () => null) });
    await store.getState().downloadAndInstall();
    expect(store.getState()).toMatchObject({ status: 'idle', error: null });
    expect(backend.downloadAndInstall).not.toHaveBeenCalled();

    vi.mocked(backend.check).mockResolvedValueOnce(offer('1.2.0', 9));
    await store.getState().downloadAndInstall();
    expect(backend.downloadAndInstall).toHaveBeenCalledWith({ rid: 9, version: '1.2.0' }, expect.any(Function));
  });

  it.each([
    'the update was refused: the package signature does not verify',
    'the update download ended early: received 10 of 20 bytes',
    'the update download failed: connection refused',
  ])('ends in idle with "%s" stored and always reported', async (message) => {
    const { store, backend, deps } = setup({}, { downloadAndInstall: vi.fn(async () => Promise.reject(message)) });
    await store.getState().checkForUpdates();
    await store.getState().downloadAndInstall();
    expect(store.getState()).toMatchObject({ status: 'idle', error: message });
    expect(console.warn).toHaveBeenCalledWith('[Updater] install failed:', message);
    expect(deps.report).toHaveBeenCalledWith(message, { tags: { feature: 'updater', op: 'download_and_install' } });
    expect(backend.restart).not.toHaveBeenCalled();
  });
});

describe('update on request', () => {
  beforeEach(() => vi.spyOn(console, 'warn').mockImplementation(() => {}));
  afterEach(() => vi.restoreAllMocks());

  it('starts the installation when an update is available and answers true', async () => {
    const { store, backend } = setup({}, { downloadAndInstall: vi.fn(() => new Promise<void>(() => {})) });
    await expect(updateOnRequestWith(store)).resolves.toBe(true);
    expect(store.getState().status).toBe('downloading');
    expect(backend.downloadAndInstall).toHaveBeenCalled();
  });

  it.each([
    ['downloading', true],
    ['ready', true],
  ] as const)('answers true while %s', async (status, expected) => {
    const { store } = setup();
    store.setState({ status });
    await expect(updateOnRequestWith(store)).resolves.toBe(expected);
  });

  it.each([
    ['nothing is offered', { check: vi.fn(async () => null) }],
    ['the check fails', { check: vi.fn(async () => Promise.reject(new Error('not valid JSON'))) }],
  ])('answers false when %s', async (_, backend) => {
    const { store } = setup({}, backend);
    await expect(updateOnRequestWith(store)).resolves.toBe(false);
  });
});
