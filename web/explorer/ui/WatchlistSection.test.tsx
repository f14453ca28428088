import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeWatchlistServer } from '../../watchlists/testing/fakeWatchlistServer';
import { useAssetStore } from '../../watchlists';
import { watchlistApi } from '../../watchlists/api';
import { WatchlistSection } from './WatchlistSection';

const server = new FakeWatchlistServer();
// The test setup loads the app's feature links, which make the page's store with the real API
// object before any mock here could apply: that object's methods answer from the fake server.
Object.assign(watchlistApi, server.api);
const barsRequests: string[] = [];
const DAY = 86_400;
vi.mock('../api', () => ({
  // Seven daily bars: AAPL rose from an open of 100 to a close of 110; MSFT's first open is zero.
  fetchYearOfBars: vi.fn(async (_type: string, symbol: string) => {
    barsRequests.push(symbol);
    const opens = symbol === 'MSFT' ? [0, 50, 50, 50, 50, 50, 50] : [100, 102, 104, 106, 108, 109, 109];
    return opens.map((open, i) => ({ time: 1_767_571_200 + i * DAY, open, close: i === 6 && symbol === 'AAPL' ? 110 : open }));
  }),
}));
vi.mock('../actions', async (original) => ({ ...(await original<typeof import('../actions')>()), openAsset: vi.fn(), analyzeWithAi: vi.fn() }));

const rowOf = (symbol: string) => screen.getAllByTestId('explorer-watchlist-row').find((r) => r.getAttribute('data-symbol') === symbol)!;
const shown = () => screen.queryAllByTestId('explorer-watchlist-row').map((r) => r.getAttribute('data-symbol'));

beforeEach(async () => {
  barsRequests.length = 0;
  localStorage.removeItem('vask:watchlist-perf');
  server.lists = [];
  server.list('Main', ['AAPL', 'MSFT', 'TSLA']);
  await act(async () => {
    useAssetStore.getState().reloadFromStorage();
    await useAssetStore.getState().loadWatchlist();
  });
  render(<WatchlistSection />);
});
afterEach(cleanup);

describe('watchlist section', () => {
  it('Delete removes the selected symbols after asking, and does nothing inside a text field', async () => {
    fireEvent.click(within(rowOf('AAPL')).getAllByRole('button')[0]!);
    fireEvent.click(within(rowOf('TSLA')).getAllByRole('button')[0]!, { metaKey: true });
    expect(screen.getByTestId('explorer-selection-bar').textContent).toContain('2 selected');

    // A folder being renamed: Backspace edits its name, nothing else.
    act(() => void useAssetStore.getState().createFolder('Tech'));
    fireEvent.contextMenu(screen.getByTestId('explorer-folder-row'));
    fireEvent.click(screen.getByRole('menuitem', { name: 'Rename folder' }));
    const input = screen.getByRole('textbox', { name: 'Rename folder' });
    fireEvent.keyDown(input, { key: 'Backspace' });
    expect(screen.queryByTestId('explorer-confirm')).toBeNull();
    fireEvent.keyDown(input, { key: 'Escape' });

    fireEvent.keyDown(screen.getByTestId('explorer-watchlist'), { key: 'Delete' });
    const confirm = screen.getByTestId('explorer-confirm');
    expect(confirm.textContent).toContain('Remove 2 symbols from your watchlist?');
    expect(shown()).toEqual(['AAPL', 'MSFT', 'TSLA']);
    fireEvent.click(within(confirm).getByRole('button', { name: 'Remove' }));
    expect(shown()).toEqual(['MSFT']);
  });

  it('an asset dropped on a folder joins the list and the folder; a bad payload changes nothing', () => {
    let folderId = '';
    act(() => void (folderId = useAssetStore.getState().createFolder('Crypto')));
    const folder = screen.getByTestId('explorer-folder-row');
    const drop = (payload: string) =>
      fireEvent.drop(folder, { dataTransfer: { types: ['application/vask-asset'], getData: (type: string) => (type === 'application/vask-asset' ? payload : '') } });
    drop('{"symbol":"<img src=x>","type":"CRYPTO"}');
    drop('not json');
    expect(useAssetStore.getState().watchlist.map((s) => s.symbol)).toEqual(['AAPL', 'MSFT', 'TSLA']);
    drop(JSON.stringify({ symbol: 'btc-usd', type: 'CRYPTO', name: 'Bitcoin' }));
    expect(useAssetStore.getState().watchlist.map((s) => s.symbol)).toEqual(['AAPL', 'MSFT', 'TSLA', 'BTC-USD']);
    expect(useAssetStore.getState().folders.find((f) => f.id === folderId)?.items).toEqual(['BTC-USD']);
  });
});

describe('performance table', () => {
  const item = (symbol: string) => ({ symbol, name: symbol, type: 'STOCK' as const, price: 100, changePercent: 1.5 });
  const showList = (symbols: string[]) => act(() => useAssetStore.setState({ watchlist: symbols.map(item), folders: [] }));
  const cells = (symbol: string) =>
    [...screen.getByTestId('explorer-performance-table').querySelectorAll(`tr[data-symbol="${symbol}"] td`)].map((td) => td.textContent);

  it('the toggle shows the table, remembers the choice, and reads bars again only for a new set of symbols', async () => {
    showList(['AAPL', 'MSFT', 'TSLA']);
    expect(screen.queryByTestId('explorer-performance-table')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Show performance table' }));
    expect(localStorage.getItem('vask:watchlist-perf')).toBe('1');
    expect(screen.getByTestId('explorer-performance-loading').textContent).toBe('Loading performance...');
    await screen.findByTestId('explorer-performance-table');
    // AAPL: 5 days back is day 1 (open 102); the month and half-year start at the first open of 100.
    expect(cells('AAPL')).toEqual(['AAPL', '100.00', '+1.5', '+7.8', '+10.0', '+10.0']);
    // MSFT's month starts on a zero open: no return rather than an infinite one.
    expect(cells('MSFT').slice(3)).toEqual(['0.0', '--', '--']);
    expect([...barsRequests].sort()).toEqual(['AAPL', 'MSFT', 'TSLA']);

    // New prices keep the bars; a new symbol reads them again.
    act(() => useAssetStore.setState((s) => ({ watchlist: s.watchlist.map((i) => ({ ...i, price: 5, changePercent: -2.345 })) })));
    expect(cells('AAPL').slice(0, 3)).toEqual(['AAPL', '5.00', '-2.3']);
    expect(barsRequests).toHaveLength(3);
    act(() => useAssetStore.setState((s) => ({ watchlist: [...s.watchlist, item('NVDA')] })));
    await vi.waitFor(() => expect(cells('NVDA')).toHaveLength(6));
    expect(barsRequests).toHaveLength(7);

    fireEvent.click(screen.getByRole('button', { name: 'Hide performance table' }));
    expect(screen.queryByTestId('explorer-performance-table')).toBeNull();
    expect(localStorage.getItem('vask:watchlist-perf')).toBe('0');
  });

  it('needs at least two symbols and covers the first ten', async () => {
    showList(['AAPL']);
    fireEvent.click(screen.getByRole('button', { name: 'Show performance table' }));
    expect(screen.queryByTestId('explorer-performance-table')).toBeNull();
    expect(screen.queryByTestId('explorer-performance-loading')).toBeNull();
    showList(Array.from({ length: 12 }, (_, i) => `S${i}`));
    const table = await screen.findByTestId('explorer-performance-table');
    expect([...table.querySelectorAll('tbody tr')].map((tr) => tr.getAttribute('data-symbol'))).toEqual(Array.from({ length: 10 }, (_, i) => `S${i}`));
  });

  it('marks the section and its rows for the tours', () => {
    showList(['AAPL', 'MSFT']);
    expect(screen.getByTestId('explorer-watchlist').getAttribute('data-onboarding')).toBe('watchlist-section');
    expect(rowOf('AAPL').getAttribute('data-onboarding')).toBe('asset-row');
  });
});
