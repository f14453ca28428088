import { beforeEach, describe, expect, it, vi } from 'vitest';

const openAssetTab = vi.fn();
vi.mock('../../workspace', () => ({
  useShellLayoutStore: { getState: () => ({ openAssetTab, openPanel: vi.fn() }) },
}));

const { runCta } = await import('./ctaAction');

describe('answer call to action "Open"', () => {
  beforeEach(() => openAssetTab.mockClear());

  it.each([
    ['AAPL', 'AAPL', 'STOCK'],
    ['BTC-USD', 'BTC-USD', 'CRYPTO'],
    ['EURUSD=X', 'EURUSD', 'FOREX'],
    ['GC=F', 'GC=F', 'COMMODITY'],
    ['gold', 'GC=F', 'COMMODITY'],
  ])('%s opens %s as %s', async (given, symbol, type) => {
    await runCta({ action: 'open_asset', symbol: given } as never);
    expect(openAssetTab).toHaveBeenCalledWith({ symbol, type, name: symbol });
  });
});
