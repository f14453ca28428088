import { describe, expect, it, vi } from 'vitest';
import { createSearchSequencer, type SearchResult, type SearchView } from './searchSequencer';

function setup() {
  vi.useFakeTimers();
  const calls: Array<{ query: string; filter: string | null; resolve: (r: SearchResult[]) => void; reject: (e: unknown) => void }> = [];
  const views: SearchView[] = [];
  const seq = createSearchSequencer({
    search: (query, filter) => new Promise((resolve, reject) => calls.push({ query, filter, resolve, reject })),
    onChange: (v) => views.push(v),
  });
  return { seq, calls, views };
}
const hit = (symbol: string): SearchResult => ({ symbol, name: symbol, type: 'STOCK' });

describe('search sequencing', () => {
  it('"a" searches nothing; "ap" runs one search 300 ms after the second key', async () => {
    const { seq, calls } = setup();
    seq.setQuery('a');
    await vi.advanceTimersByTimeAsync(1000);
    expect(calls).toHaveLength(0);
    seq.setQuery('ap');
    await vi.advanceTimersByTimeAsync(299);
    expect(calls).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(calls.map((c) => c.query)).toEqual(['ap']);
    vi.useRealTimers();
  });

  it.each([
    { name: 'the query changed meanwhile', change: (s: ReturnType<typeof setup>['seq']) => s.setQuery('app'), applied: false },
    { name: 'the filter changed meanwhile', change: (s: ReturnType<typeof setup>['seq']) => s.setFilter('CRYPTO'), applied: false },
    { name: 'nothing changed', change: () => {}, applied: true },
  ])('an answer applies only when $name is false', async ({ change, applied }) => {
    const { seq, calls } = setup();
    seq.setQuery('ap');
    await vi.advanceTimersByTimeAsync(300);
    change(seq);
    calls[0]!.resolve([hit('AAPL')]);
    await vi.advanceTimersByTimeAsync(0);
    expect(seq.view.results.map((r) => r.symbol)).toEqual(applied ? ['AAPL'] : []);
    vi.useRealTimers();
  });

  it('a failed search shows no results; a filter change re-runs at once', async () => {
    const { seq, calls } = setup();
    seq.setQuery('btc');
    await vi.advanceTimersByTimeAsync(300);
    calls[0]!.reject(new Error('down'));
    await vi.advanceTimersByTimeAsync(0);
    expect(seq.view).toMatchObject({ results: [], loading: false });
    seq.setFilter('CRYPTO');
    await vi.advanceTimersByTimeAsync(0);
    expect(calls.map((c) => `${c.query}/${c.filter}`)).toEqual(['btc/null', 'btc/CRYPTO']);
    vi.useRealTimers();
  });

  it('clearing below two characters drops the results', async () => {
    const { seq, calls } = setup();
    seq.setQuery('aa');
    await vi.advanceTimersByTimeAsync(300);
    calls[0]!.resolve([hit('AAL')]);
    await vi.advanceTimersByTimeAsync(0);
    seq.setQuery('a');
    expect(seq.view.results).toEqual([]);
    vi.useRealTimers();
  });
});
