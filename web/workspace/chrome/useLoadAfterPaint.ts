/**
 * Code a column can draw its first frame without: it starts loading once that frame is on screen,
 * so its download and start-up never hold the main screen's first paint.
 */
import { useEffect, useState } from 'react';

export interface DeferredModule {
  isLoaded: () => boolean;
  /** Settles (never rejects) once the load has finished either way. */
  preload: () => Promise<void>;
}

/** True once the module's load has settled (at once when it already has). */
export function useLoadAfterPaint(module: DeferredModule): boolean {
  const [settled, setSettled] = useState(() => module.isLoaded());
  useEffect(() => {
    if (settled) return undefined;
    let alive = true;
    let timer: ReturnType<typeof setTimeout> | undefined;
    // The animation frame runs just before the paint; the task after it runs once it is done.
    const frame = requestAnimationFrame(() => {
      timer = setTimeout(() => {
        void module.preload().then(() => {
          if (alive) setSettled(true);
        });
      }, 0);
    });
    return () => {
      alive = false;
      cancelAnimationFrame(frame);
      if (timer !== undefined) clearTimeout(timer);
    };
  }, [settled, module]);
  return settled;
}
