import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeWatchlistServer } from '../../watchlists/testing/fakeWatchlistServer';
import { useAssetStore } from '../../watchlists';
import { WatchlistSection } from './WatchlistSection';

const server = new FakeWatchlistServer();
vi.mock('../../watchlists/api', () => ({ watchlistApi: new Proxy({}, { get: (_t, name: string) => (server.api as unknown as Record<string, unknown>)[name] }) }));
vi.mock('../actions', async (original) => ({ ...(await original<typeof import('../actions')>()), openAsset: vi.fn(), analyzeWithAi: vi.fn() }));

const rowOf = (symbol: string) => screen.getAllByTestId('explorer-watchlist-row').find((r) => r.getAttribute('data-symbol') === symbol)!;
const shown = () => screen.queryAllByTestId('explorer-watchlist-row').map((r) => r.getAttribute('data-symbol'));

beforeEach(async () => {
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
