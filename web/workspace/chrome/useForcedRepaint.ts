/**
 * The web view can leave stale pixels in a column after a resize or when the window comes back:
 * on "vask:repaint-panels" or on becoming visible, the column gets a compositing transform for
 * one frame, a forced layout read, and loses it on the next frame.
 */
import type { PageEventName } from '../../foundation/events/pageEvents';
import { useEffect, type RefObject } from 'react';

export const REPAINT_EVENT = 'vask:repaint-panels' satisfies PageEventName;

export function useForcedRepaint(ref: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    let frame = 0;
    const repaint = () => {
      const element = ref.current;
      if (!element) return;
      cancelAnimationFrame(frame);
      element.style.transform = 'translateZ(0)';
      void element.offsetHeight;
      frame = requestAnimationFrame(() => {
        element.style.transform = '';
      });
    };
    const onVisibility = () => {
      if (document.visibilityState === 'visible') repaint();
    };
    window.addEventListener(REPAINT_EVENT, repaint);
    document.addEventListener('visibilitychange', onVisibility);
    return () => {
      cancelAnimationFrame(frame);
      window.removeEventListener(REPAINT_EVENT, repaint);
      document.removeEventListener('visibilitychange', onVisibility);
    };
  }, [ref]);
}
