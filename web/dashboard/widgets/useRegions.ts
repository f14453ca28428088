/** The market regions for the status bar and "Global Markets" (null until they arrive). */
import { useEffect, useState } from 'react';
import type { MarketRegion } from '../readers/regions';
import { regionsCache } from '../store/wiring';

export function useRegions(): { regions: MarketRegion[] | null; failed: boolean } {
  const [state, setState] = useState<{ regions: MarketRegion[] | null; failed: boolean }>({ regions: null, failed: false });
  useEffect(() => {
    let alive = true;
    const load = () =>
      void regionsCache.get().then((regions) => {
        if (alive) setState({ regions, failed: regions.length === 0 });
      });
    load();
    // Re-read every minute: the cache decides whether that asks the server.
    const id = setInterval(load, 60_000);
    return () => {
      alive = false;
      clearInterval(id);
    };
  }, []);
  return state;
}
