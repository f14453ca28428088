/**
 * Session summaries: a panel counts named interactions while it is open and reports them once,
 * with its context and how long it was open, when the window loses focus or the panel closes.
 */

export function dwellMsBucket(ms: number): string {
  if (ms < 1_000) return '<1s';
  if (ms < 5_000) return '1-5s';
  if (ms < 15_000) return '5-15s';
  if (ms < 60_000) return '15-60s';
  if (ms < 300_000) return '1-5m';
  return '5m+';
}

export interface SessionSummaryOptions {
  surface: string;
  /** Counters reported even when they stay at zero. */
  counters?: readonly string[];
  context: () => Record<string, unknown>;
  emit: (surface: string, action: string, properties: Record<string, unknown>) => void;
  now?: () => number;
}

export interface SessionSummary {
  count(name: string, by?: number): void;
  /** Records the summary; later calls do nothing. */
  end(): void;
  readonly ended: boolean;
}

export function createSessionSummary(options: SessionSummaryOptions): SessionSummary {
  const now = options.now ?? Date.now;
  const startedAt = now();
  const counts: Record<string, number> = {};
  for (const name of options.counters ?? []) counts[name] = 0;
  let ended = false;

  return {
    count(name, by = 1) {
      if (!ended) counts[name] = (counts[name] ?? 0) + by;
    },
    end() {
      if (ended) return;
      ended = true;
      let context: Record<string, unknown> = {};
      try {
        context = options.context();
      } catch {
        /* a failing context still reports the counters */
      }
      options.emit(options.surface, 'session_summary', {
        ...counts,
        ...context,
        dwellMsBucket: dwellMsBucket(now() - startedAt),
      });
    },
    get ended() {
      return ended;
    },
  };
}
