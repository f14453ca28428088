/**
 * Touch devices have no native HTML drag and drop; a polyfill provides it with a short hold
 * before a drag starts, so a swipe still scrolls. Desktop builds never load it.
 */

export const HOLD_TO_DRAG_MS = 180;
const DOCK_TAB_SELECTOR = '.dv-tab';

export function installTouchSupport(isTouch: boolean, win: Window = window): void {
  if (!isTouch) return;
  void import('mobile-drag-drop')
    .then(({ polyfill }) => polyfill({ holdToDrag: HOLD_TO_DRAG_MS }))
    .catch((err: unknown) => console.warn('[Vask:boot] touch drag support unavailable', err));
  // Dock tabs handle their own touches (React listens at the root, below the document). Stopping
  // the event once it has bubbled to the document keeps page-level gesture handlers out of a tab drag.
  win.document.addEventListener(
    'touchstart',
    (event) => {
      const target = event.target as Element | null;
      if (target?.closest?.(DOCK_TAB_SELECTOR)) event.stopImmediatePropagation();
    },
    { passive: true },
  );
}
