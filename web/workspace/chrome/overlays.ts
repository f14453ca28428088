/**
 * How the window tells that something modal is open: dialogs mark themselves aria-modal="true";
 * popovers, menus and tours that are not dialogs carry data-vask-overlay.
 */
export const OPEN_OVERLAY_SELECTOR = '[aria-modal="true"], [data-vask-overlay]';

export function hasOpenOverlay(doc: Document = document): boolean {
  return doc.querySelector(OPEN_OVERLAY_SELECTOR) !== null;
}
