import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AssetNotesRequests } from './assetNotes';
import { createShellLayoutStore } from './shellLayoutStore';
import { MemoryDock, MemoryLayoutStorage } from './testing/memoryDock';

function setup() {
  const store = createShellLayoutStore({
    layoutStorage: new MemoryLayoutStorage(),
    analytics: { track: vi.fn(), screenView: vi.fn(), emitReach: vi.fn() },
    announceIssue: vi.fn(),
    recordRecentlyViewed: vi.fn(),
    windowWidth: () => 1440,
  });
  const dock = new MemoryDock();
  store.getState().attachDock(dock);
  const frames: Array<() => void> = [];
  const send = vi.fn();
  const requests = new AssetNotesRequests({
    dock: () => store.getState().dockApi,
    openAssetTab: (asset) => store.getState().openAssetTab(asset),
    send,
    nextFrame: (run) => frames.push(run),
  });
  const flushFrame = () => frames.splice(0).forEach((run) => run());
  return { store, dock, send, requests, flushFrame };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('opening an asset at its notes', () => {
  it('opens the panel, asks for readiness and prefills once the panel is ready', () => {
    const { dock, send, requests, flushFrame } = setup();
    requests.open({ symbol: ' btc ', content: 'Halving next month' });
    expect(dock.activePanelId()).toBe('CRYPTO-BTC-USD');
    expect(send.mock.calls).toEqual([['vask:asset-notes-readiness', { symbol: 'BTC-USD', phase: 'request' }]]);

    requests.readiness({ symbol: 'BTC-USD', phase: 'ready' });
    expect(send).toHaveBeenCalledTimes(1);
    flushFrame();
    expect(send.mock.calls.slice(1)).toEqual([
      ['vask:focus-asset-section', { symbol: 'BTC-USD', section: 'notes' }],
      ['vask:prefill-asset-note', { symbol: 'BTC-USD', content: 'Halving next month' }],
    ]);
  });

  it.each([
    ['a blank symbol', { symbol: '  ' }],
    ['a symbol that is not text', { symbol: 7 }],
    ['content that is not text', { symbol: 'AAPL', content: { text: 'x' } }],
    ['no detail', null],
  ])('ignores %s', (_, detail) => {
    const { dock, send, requests } = setup();
    requests.open(detail);
    expect(dock.panels().map((p) => p.id)).toEqual(['dashboard']);
    expect(send).not.toHaveBeenCalled();
  });

  it.each([
    ['the panel was closed', ({ store }: ReturnType<typeof setup>) => store.getState().closeActiveTab()],
    [
      'the panel was replaced by another of the same id',
      ({ store }: ReturnType<typeof setup>) => {
        store.getState().closeActiveTab();
        store.getState().openAssetTab({ symbol: 'AAPL', type: 'STOCK', name: 'Apple' });
      },
    ],
    ['another user signed in', ({ requests }: ReturnType<typeof setup>) => requests.userChanged()],
  ])('drops the request when %s before the panel is ready', (_, change) => {
    const context = setup();
    context.requests.open({ symbol: 'aapl', content: 'note' });
    change(context);
    expect(context.requests.pendingCount()).toBe(0);
    context.requests.readiness({ symbol: 'AAPL', phase: 'ready' });
    context.flushFrame();
    expect(context.send.mock.calls.map(([name]) => name)).toEqual(['vask:asset-notes-readiness']);
  });

  it('sends nothing when the panel closes between readiness and the next frame', () => {
    const { store, send, requests, flushFrame } = setup();
    requests.open({ symbol: 'MSFT' });
    requests.readiness({ symbol: 'MSFT', phase: 'ready' });
    store.getState().closeActiveTab();
    flushFrame();
    expect(send).toHaveBeenCalledTimes(1);
  });
});
