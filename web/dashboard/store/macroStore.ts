/**
 * The macro overview, refreshed every 60 s while the ticker tape or the macro widget is mounted;
 * hidden ticks are skipped and a return to sight refreshes data older than 60 s.
 */
import { create, type StoreApi, type UseBoundStore } from 'zustand';
import { createPoller, createSingleFlight, systemClock, type DataClock, type VisibilitySource } from '../../market';
import type { MacroDashboard } from '../readers/macro';
import { toLoadError, type LoadError } from './loadError';

export const MACRO_POLL_MS = 60_000;

export interface MacroState {
  data: MacroDashboard | null;
  loading: boolean;
  error: LoadError | null;
  /** The last refresh failed (the data shown is older). */
  stale: boolean;
  updatedAt: number | null;
  refresh(): Promise<void>;
  startPolling(): () => void;
}

export function createMacroStore(deps: { load: () => Promise<MacroDashboard>; clock?: DataClock; visibility?: VisibilitySource }): UseBoundStore<StoreApi<MacroState>> {
  const clock = deps.clock ?? systemClock;
  const flights = createSingleFlight<'macro'>();
  return create<MacroState>((set) => {
    const refresh = () =>
      flights.run('macro', async () => {
        set({ loading: true });
        try {
          const data = await deps.load();
          set({ data, loading: false, error: null, stale: false, updatedAt: clock.now() });
        } catch (error) {
          set({ loading: false, error: toLoadError(error, 'Failed to load'), stale: true });
        }
      });
    const poller = createPoller({ intervalMs: MACRO_POLL_MS, run: refresh, staleAfterMs: MACRO_POLL_MS, clock, visibility: deps.visibility });
    return { data: null, loading: false, error: null, stale: false, updatedAt: null, refresh, startPolling: () => poller.acquire() };
  });
}
