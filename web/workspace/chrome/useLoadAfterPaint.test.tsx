import { cleanup, renderHook, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useLoadAfterPaint, type DeferredModule } from './useLoadAfterPaint';

afterEach(cleanup);

function fakeModule(loaded: boolean) {
  let finish: () => void = () => {};
  const module: DeferredModule = {
    isLoaded: () => loaded,
    preload: vi.fn(
      () =>
        new Promise<void>((resolve) => {
          finish = resolve;
        }),
    ),
  };
  return { module, finish: () => finish() };
}

describe('useLoadAfterPaint', () => {
  it('leaves the load until the first frame is drawn, then reports it once it settles', async () => {
    const { module, finish } = fakeModule(false);
    const { result } = renderHook(() => useLoadAfterPaint(module));
    expect(result.current).toBe(false);
    expect(module.preload).not.toHaveBeenCalled();
    await waitFor(() => expect(module.preload).toHaveBeenCalledTimes(1), { timeout: 2000 });
    expect(result.current).toBe(false);
    finish();
    await waitFor(() => expect(result.current).toBe(true), { timeout: 2000 });
  });

  it('draws code that has already arrived at once and loads nothing', async () => {
    const { module } = fakeModule(true);
    const { result } = renderHook(() => useLoadAfterPaint(module));
    expect(result.current).toBe(true);
    await new Promise((r) => setTimeout(r, 50));
    expect(module.preload).not.toHaveBeenCalled();
  });
});
