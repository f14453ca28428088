/**
 * Search as the user types: one request 300 ms after the last keystroke, nothing under two
 * characters, and an answer applied only while the query and filter it was asked for are still
 * the current ones.
 */
export const SEARCH_DELAY_MS = 300;
export const MIN_QUERY = 2;

export interface SearchResult {
  symbol: string;
  name: string;
  type: string;
  exchange?: string;
  currency?: string;
}

export interface SearchView {
  query: string;
  filter: string | null;
  results: SearchResult[];
  loading: boolean;
}

export interface SearchSequencerDeps {
  search: (query: string, filter: string | null) => Promise<SearchResult[]>;
  onChange: (view: SearchView) => void;
  setTimer?: (fn: () => void, ms: number) => unknown;
  clearTimer?: (handle: unknown) => void;
}

export function createSearchSequencer(deps: SearchSequencerDeps) {
  const setTimer = deps.setTimer ?? ((fn, ms) => setTimeout(fn, ms));
  const clearTimer = deps.clearTimer ?? ((h) => clearTimeout(h as ReturnType<typeof setTimeout>));
  let view: SearchView = { query: '', filter: null, results: [], loading: false };
  let timer: unknown = null;
  const emit = (next: Partial<SearchView>) => {
    view = { ...view, ...next };
    deps.onChange(view);
  };

  const run = async () => {
    const { query, filter } = view;
    emit({ loading: true });
    let results: SearchResult[] = [];
    try {
      results = await deps.search(query.trim(), filter);
    } catch {
      results = [];
    }
    if (view.query !== query || view.filter !== filter) return;
    emit({ results, loading: false });
  };

  const schedule = (delay: number) => {
    if (timer !== null) clearTimer(timer);
    timer = null;
    if (view.query.trim().length < MIN_QUERY) {
      emit({ results: [], loading: false });
      return;
    }
    timer = setTimer(() => {
      timer = null;
      void run();
    }, delay);
  };

  return {
    get view() {
      return view;
    },
    setQuery(query: string) {
      emit({ query });
      schedule(SEARCH_DELAY_MS);
    },
    setFilter(filter: string | null) {
      emit({ filter });
      schedule(0);
    },
    dispose() {
      if (timer !== null) clearTimer(timer);
    },
  };
}
