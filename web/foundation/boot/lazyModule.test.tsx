import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { Suspense, useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { isStaleChunkError, lazyWithReload, loadWithReload, rearmLazyReloadForNewAssets } from './lazyModule';
import { RootErrorBoundary } from './RootErrorBoundary';

afterEach(cleanup);

const staleChunk = () => new TypeError('Failed to fetch dynamically imported module: http://x/assets/panel-abc.js');

describe('stale chunk errors', () => {
  it.each([
    [staleChunk(), true],
    [new TypeError('Importing a module script failed.'), true],
    [new Error('Failed to fetch dynamically imported module'), false],
    [new TypeError('x is not a function'), false],
    ['Failed to fetch dynamically imported module', false],
  ])('%s → %s', (error, expected) => {
    expect(isStaleChunkError(error)).toBe(expected);
  });
});

describe('reload on a stale chunk', () => {
  it('reloads once per asset version, then lets the error through, also across boots', async () => {
    const reload = vi.fn();
    const deps = { assetVersion: '/assets/index-v1.js', reload };
    const first = loadWithReload(() => Promise.reject(staleChunk()), deps);
    const settled = vi.fn();
    first.then(settled, settled);
    await Promise.resolve();
    await Promise.resolve();
    expect(reload).toHaveBeenCalledTimes(1);
    expect(settled).not.toHaveBeenCalled();

    // The reloaded page boots the same assets: the flag must survive that boot.
    rearmLazyReloadForNewAssets('/assets/index-v1.js');
    await expect(loadWithReload(() => Promise.reject(staleChunk()), deps)).rejects.toThrow(/dynamically imported/);
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it('gives newer assets their own reload', async () => {
    const reload = vi.fn();
    sessionStorage.setItem('vask:lazy-reload-once', '/assets/index-v1.js');
    rearmLazyReloadForNewAssets('/assets/index-v2.js');
    void loadWithReload(() => Promise.reject(staleChunk()), { assetVersion: '/assets/index-v2.js', reload });
    await Promise.resolve();
    await Promise.resolve();
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it('rethrows other failures without reloading', async () => {
    const reload = vi.fn();
    await expect(loadWithReload(() => Promise.reject(new Error('boom')), { assetVersion: 'v', reload })).rejects.toThrow('boom');
    expect(reload).not.toHaveBeenCalled();
  });

  it('does not reload when it could not remember having done so', async () => {
    const reload = vi.fn();
    const spy = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    try {
      await expect(loadWithReload(() => Promise.reject(staleChunk()), { assetVersion: 'v', reload })).rejects.toThrow();
      expect(reload).not.toHaveBeenCalled();
    } finally {
      spy.mockRestore();
    }
  });
});

describe('lazy components', () => {
  afterEach(() => vi.restoreAllMocks());

  it('shows the error box while loading fails and loads again on Retry', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    let networkUp = false;
    const loader = vi.fn(() =>
      networkUp ? Promise.resolve({ default: () => <p>panel body</p> }) : Promise.reject(new Error('network down')),
    );
    const Panel = lazyWithReload(loader);
    render(
      <RootErrorBoundary scope="panel">
        <Suspense fallback={<p>loading</p>}>
          <Panel />
        </Suspense>
      </RootErrorBoundary>,
    );
    expect(await screen.findByText('Widget error')).toBeTruthy();
    // A failed load is not retried behind the user's back.
    await act(async () => new Promise((r) => setTimeout(r, 50)));
    expect(loader).toHaveBeenCalledTimes(1);
    networkUp = true;
    await act(async () => screen.getByRole('button', { name: 'Retry' }).click());
    expect(await screen.findByText('panel body')).toBeTruthy();
    expect(loader).toHaveBeenCalledTimes(2);
  });

  it('renders code that has already arrived at once, with no fallback frame', async () => {
    const Panel = lazyWithReload(() => Promise.resolve({ default: () => <p>panel body</p> }));
    await Panel.preload();
    render(
      <Suspense fallback={<p>loading</p>}>
        <Panel />
      </Suspense>,
    );
    expect(screen.queryByText('loading')).toBeNull();
    expect(screen.getByText('panel body')).toBeTruthy();
  });

  it('keeps an instance that mounted before its code arrived: later renders do not remount it', async () => {
    function Counter({ label }: { label: string }) {
      const [count, setCount] = useState(0);
      return (
        <button type="button" onClick={() => setCount((c) => c + 1)}>
          {label} {count}
        </button>
      );
    }
    const Lazy = lazyWithReload<{ label: string }>(() => Promise.resolve({ default: Counter }));
    const { rerender } = render(
      <Suspense fallback={<p>loading</p>}>
        <Lazy label="first" />
      </Suspense>,
    );
    expect(screen.getByText('loading')).toBeTruthy();
    fireEvent.click(await screen.findByRole('button', { name: 'first 0' }));
    rerender(
      <Suspense fallback={<p>loading</p>}>
        <Lazy label="second" />
      </Suspense>,
    );
    expect(screen.getByRole('button').textContent).toBe('second 1');
  });
});
