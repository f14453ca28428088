/**
 * Pointer-driven tab drags (touch and pen) produce no native drag events, so an asset tab could
 * not be dropped on a watchlist. While such a drag runs, the pointer's movement is replayed as
 * dragenter/dragover/dragleave/drop on elements marked `data-watchlist-drop`.
 */
import { ASSET_MIME } from './dropRules';

export const WATCHLIST_DROP_SELECTOR = '[data-watchlist-drop]';

export function forwardPointerDragToWatchlists(text: string, doc: Document = document): () => void {
  let over: Element | null = null;

  const fire = (target: Element, type: string, at: PointerEvent) => {
    let dataTransfer: DataTransfer | null = null;
    try {
      dataTransfer = new DataTransfer();
      dataTransfer.setData(ASSET_MIME, text);
    } catch {
      /* targets fall back to the current-drag slot */
    }
    target.dispatchEvent(
      new DragEvent(type, { bubbles: true, cancelable: true, clientX: at.clientX, clientY: at.clientY, dataTransfer }),
    );
  };

  const targetAt = (event: PointerEvent) => doc.elementFromPoint(event.clientX, event.clientY)?.closest(WATCHLIST_DROP_SELECTOR) ?? null;

  const onMove = (event: PointerEvent) => {
    const target = targetAt(event);
    if (target !== over) {
      if (over) fire(over, 'dragleave', event);
      if (target) fire(target, 'dragenter', event);
      over = target;
    }
    if (target) fire(target, 'dragover', event);
  };

  const onUp = (event: PointerEvent) => {
    const target = targetAt(event);
    if (target) fire(target, 'drop', event);
    stop();
  };

  const stop = () => {
    doc.removeEventListener('pointermove', onMove, true);
    doc.removeEventListener('pointerup', onUp, true);
    over = null;
  };

  doc.addEventListener('pointermove', onMove, true);
  doc.addEventListener('pointerup', onUp, true);
  return stop;
}
