import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { SectionCommon } from './common';

const api = vi.hoisted(() => ({ get: vi.fn<(path: string) => Promise<unknown>>() }));
vi.mock('../../foundation/api/apiClient', () => ({ apiClient: api }));

const { MonitorTable, OptionsChainSection, OptionsFlowSection, HoldersSection, Search13FSection, TranscriptsSection } = await import('./OptionsSections');
const { bundleCache } = await import('../data/optionsData');
const { useAnnouncementStore } = await import('../../foundation/appConfig/announcementStore');

const common = (symbol: string): SectionCommon => ({ symbol, decimals: 2, loading: false, analyze: () => undefined });

// jsdom lays nothing out: every element reports a 240 px box, the monitor's window height.
const saved = ['clientHeight', 'offsetHeight', 'offsetWidth'].map((name) => [name, Object.getOwnPropertyDescriptor(HTMLElement.prototype, name)] as const);
beforeAll(() => {
  Object.defineProperty(HTMLElement.prototype, 'clientHeight', { configurable: true, get: () => 240 });
  Object.defineProperty(HTMLElement.prototype, 'offsetHeight', { configurable: true, get: () => 240 });
  Object.defineProperty(HTMLElement.prototype, 'offsetWidth', { configurable: true, get: () => 300 });
});
afterAll(() => {
  for (const [name, descriptor] of saved) if (descriptor) Object.defineProperty(HTMLElement.prototype, name, descriptor);
});

beforeEach(() => {
  api.get.mockReset();
  bundleCache.clear();
  useAnnouncementStore.setState({ optionsFlowEnabled: true });
});
afterEach(cleanup);

const strikes = (container: HTMLElement) => within(container).getAllByTestId('omon-row').map((row) => Number(row.firstElementChild!.textContent!.replace(/,/g, '')));

describe('options monitor window', { timeout: 20000 }, () => {
  const rows = Array.from({ length: 2000 }, (_, i) => ({ strike: i + 1, bid: 1, ask: 2, volume: 3, openInterest: 4 }));

  it('draws only the rows in view of a 2,000-row side, and follows the scroll', async () => {
    render(<MonitorTable title="Calls" rows={rows} lang="en" />);
    const table = screen.getByRole('table', { name: 'Calls' });
    const first = strikes(table);
    expect(first[0]).toBe(1);
    expect(first.length).toBeGreaterThan(5);
    expect(first.length).toBeLessThan(60);

    const window = screen.getByTestId('omon-window');
    await act(async () => {
      window.scrollTop = 20 * 1000;
      fireEvent.scroll(window);
    });
    await waitFor(() => expect(strikes(table)).toContain(1001));
    const later = strikes(table);
    expect(later).not.toContain(1);
    expect(later.length).toBeLessThan(60);
  });
});

describe('options chain', { timeout: 20000 }, () => {
  it('asks without ".US", shows the first 8 per side and P/C as put ÷ call', async () => {
    const contracts = Array.from({ length: 30 }, (_, i) => ({ type: i % 2 ? 'put' : 'call', strike: 100 + i, bid: 1, ask: 2, openInterest: 5, expirationDate: '2026-12-18' }));
    api.get.mockResolvedValue({ underlyingPrice: 114.2, expirations: ['2026-12-18'], contracts, totalCallVolume: 400, totalPutVolume: 100 });
    render(<OptionsChainSection common={common('AAPL.US')} />);
    expect((await screen.findByTestId('chain-footer')).textContent).toContain('P/C 0.25');
    expect(api.get).toHaveBeenCalledWith('/stocks/AAPL/options-chain');
    expect(within(screen.getByRole('table', { name: 'Calls' })).getAllByRole('row')).toHaveLength(9);
  });

  it('a chain marked unavailable hides the section', async () => {
    api.get.mockResolvedValue({ unavailable: true });
    render(<OptionsChainSection common={common('AAPL')} />);
    await waitFor(() => expect(api.get).toHaveBeenCalled());
    await waitFor(() => expect(screen.queryByText('Options Chain')).toBeNull());
  });
});

describe('options flow bundle', { timeout: 20000 }, () => {
  const bundle = {
    flow: { available: true, data: [{ type: 'C', has_sweep: true }, { type: 'p', has_floor: true }, { type: 'c', has_sweep: true }] },
    optionsVolume: { available: false, reason: 'plan' },
    darkpool: { available: true, data: [] },
    gex: { available: true, data: [{ date: '2026-12-16', call_gamma: 1, put_gamma: -1 }] },
    maxPain: { available: true, data: [] },
  };

  it('counts sweeps, keeps the other parts beside an unavailable one, and is loaded once across reopenings', async () => {
    api.get.mockResolvedValue(bundle);
    const first = render(<OptionsFlowSection common={common('AAPL')} />);
    expect(await screen.findByText('2 sweeps')).toBeTruthy();
    expect(screen.getByText('Options volume unavailable')).toBeTruthy();
    expect(screen.getByText('long gamma')).toBeTruthy();
    expect(screen.getByText('No off-exchange prints for this ticker.')).toBeTruthy();
    first.unmount();
    render(<OptionsFlowSection common={common('AAPL')} />);
    expect(await screen.findByText('2 sweeps')).toBeTruthy();
    expect(api.get).toHaveBeenCalledTimes(1);
  });

  it('is hidden and asks nothing while the app configuration turns options flow off', async () => {
    useAnnouncementStore.setState({ optionsFlowEnabled: false });
    api.get.mockResolvedValue(bundle);
    render(<OptionsFlowSection common={common('AAPL')} />);
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(screen.queryByTestId('options-flow')).toBeNull();
    expect(api.get).not.toHaveBeenCalled();
  });

  it('a failed load says so and Retry asks again', async () => {
    api.get.mockRejectedValueOnce(new Error('offline')).mockResolvedValueOnce(bundle);
    render(<OptionsFlowSection common={common('MSFT')} />);
    expect(await screen.findByText('Options & dark pool data unavailable')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(await screen.findByText('2 sweeps')).toBeTruthy();
  });
});

describe('13F holders', { timeout: 20000 }, () => {
  const filing = {
    filerName: 'Berkshire Hathaway Inc',
    reportDate: '2026-09-30',
    accessionNo: '0000950123-26-000123',
    filingUrl: 'https://www.sec.gov/Archives/edgar/data/1067983/000095012326000123/0000950123-26-000123-index.htm',
    holdings: [
      { issuer: 'APPLIED MATERIALS INC', ticker: 'AMAT', valueUsd: 5e9, shares: 1e6 },
      { issuer: 'APPLE INC', ticker: 'AAPL', valueUsd: 6e10, shares: 3e8 },
    ],
  };

  it.each([
    ['AAPL', ['APPLE INC'], null],
    ['APP', [], 'View filing'],
    ['BRK.B', ['APPLIED MATERIALS INC', 'APPLE INC'], 'Full 13F on SEC EDGAR →'],
  ])('%s lists %j', async (symbol, issuers, link) => {
    api.get.mockResolvedValue(filing);
    render(<HoldersSection common={common(symbol)} />);
    await screen.findByText(/Berkshire Hathaway Inc/);
    for (const issuer of issuers) expect(screen.getByText(issuer)).toBeTruthy();
    expect(screen.queryAllByRole('row').length).toBe(issuers.length === 0 ? 0 : issuers.length + 1);
    if (issuers.length === 0) expect(screen.getByText('Not in Berkshire’s latest 13F top holdings.')).toBeTruthy();
    if (link) expect(screen.getByRole('button', { name: link })).toBeTruthy();
    else expect(screen.queryByRole('button', { name: /View filing|Full 13F/ })).toBeNull();
  });
});

describe('transcripts', { timeout: 20000 }, () => {
  const list = { transcripts: [{ year: 2026, quarter: 3, date: '2026-10-30', excerpt: 'Good afternoon' }] };

  it('a failed full-text fetch says so, and Retry shows the text', async () => {
    api.get.mockImplementation(async (path) => {
      if (path === '/stocks/AAPL/transcripts') return list;
      throw new Error('offline');
    });
    render(<TranscriptsSection common={common('AAPL')} />);
    fireEvent.click(await screen.findByRole('button', { name: /2026 Q3/ }));
    expect(await screen.findByText('Transcript unavailable')).toBeTruthy();
    api.get.mockResolvedValue({ transcripts: [{ year: 2026, quarter: 3, content: 'Full call text' }] });
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(await screen.findByText('Full call text')).toBeTruthy();
    expect(api.get).toHaveBeenLastCalledWith('/stocks/AAPL/transcripts?year=2026&quarter=3');
  });

  it.each([
    [{ transcripts: [] }, 'No transcripts yet for this symbol.'],
    [null, 'Transcripts are unavailable right now.'],
  ])('list %j shows %s', async (reply, message) => {
    api.get.mockImplementation(async () => (reply === null ? Promise.reject(new Error('500')) : reply));
    render(<TranscriptsSection common={common('AAPL')} />);
    expect(await screen.findByText(message)).toBeTruthy();
  });
});

describe('13F search', { timeout: 20000 }, () => {
  it('Enter searches the trimmed query, shows "…" while running, then the results and note', async () => {
    let answer: (value: unknown) => void = () => undefined;
    api.get.mockImplementation(() => new Promise((resolve) => (answer = resolve)));
    render(<Search13FSection common={common('AAPL')} />);
    const input = screen.getByRole('textbox', { name: '13F search' });
    fireEvent.change(input, { target: { value: ' aapl ' } });
    fireEvent.submit(input.closest('form')!);
    expect(screen.getByRole('button', { name: '…' })).toBeTruthy();
    expect(api.get).toHaveBeenCalledWith('/institutional/13f/search?query=aapl');
    await act(async () => answer({ results: [{ name: 'Berkshire Hathaway Inc', value: 68_120_000_000 }], note: 'Latest 13F filings' }));
    expect(screen.getByTestId('search-13f-results').textContent).toContain('$68,120.0M');
    expect(screen.getByText('Latest 13F filings')).toBeTruthy();
  });

  it('a failed search says so', async () => {
    api.get.mockRejectedValue(new Error('offline'));
    render(<Search13FSection common={common('AAPL')} />);
    fireEvent.change(screen.getByRole('textbox', { name: '13F search' }), { target: { value: 'MSFT' } });
    fireEvent.click(screen.getByRole('button', { name: 'Search' }));
    expect(await screen.findByText('13F search is unavailable right now.')).toBeTruthy();
  });
});
