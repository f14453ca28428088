import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiClient } from '../../../foundation/api/apiClient';
import { MarketShowcase } from './MarketShowcase';
import { SHOWCASE_REFRESH_MS } from './useShowcaseQuotes';

vi.mock('../../../foundation/api/apiClient', () => ({ apiClient: { anonymous: vi.fn() } }));

const anonymous = vi.mocked(apiClient.anonymous);
const answer = (body: unknown, ok = true) => ({ ok, status: ok ? 200 : 404, body }) as Awaited<ReturnType<typeof apiClient.anonymous>>;

/** Lets the quote requests settle and React render their result. */
async function settle() {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(0);
  });
}

beforeEach(() => {
  vi.useFakeTimers();
  anonymous.mockReset();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const cards = () => [...document.querySelectorAll('[data-quote-card]')].map((c) => c.textContent);

describe('sign-in market showcase', () => {
  it('shows no market figure while the server is unreachable, however long it waits', async () => {
    anonymous.mockRejectedValue(new TypeError('Failed to fetch'));
    render(<MarketShowcase />);
    await settle();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(SHOWCASE_REFRESH_MS * 3);
    });
    const text = screen.getByTestId('signin-showcase').textContent ?? '';
    expect(cards()).toEqual([]);
    expect(screen.queryByTestId('showcase-tape')).toBeNull();
    expect(text).not.toMatch(/\d+\.\d\d/);
  });

  it("shows exactly the server's prices, and only for the symbols it answered", async () => {
    anonymous.mockImplementation(async (path: string) => {
      if (path === '/stocks/quote/AAPL') return answer({ price: 206.89, changePercent: 1.7709 });
      if (path === '/stocks/quote/TSLA') return answer({ price: 181.2, changePercent: -2.5 });
      return answer({ message: 'Unknown symbol' }, false);
    });
    render(<MarketShowcase />);
    await settle();
    expect(cards()).toEqual(['AAPL+1.77%206.89', 'TSLA-2.50%181.20']);
    // The figures stay the server's between refreshes: nothing moves them on its own.
    await act(async () => {
      await vi.advanceTimersByTimeAsync(SHOWCASE_REFRESH_MS - 1);
    });
    expect(cards()).toEqual(['AAPL+1.77%206.89', 'TSLA-2.50%181.20']);
  });
});
