/**
 * Where a tour card goes: beside its anchor on the chosen side, kept inside the window, or in the
 * middle of the window when the step has no anchor, asks for the centre, or its anchor is missing.
 */
import type { Placement } from './tours';

export interface Rect {
  top: number;
  left: number;
  width: number;
  height: number;
}

export interface CardPosition {
  top: number;
  left: number;
  centred: boolean;
}

export const CARD_WIDTH = 320;
export const CARD_GAP = 14;
/** Space kept between the card and the window's edge. */
export const WINDOW_MARGIN = 12;

const clamp = (value: number, min: number, max: number) => Math.min(Math.max(value, min), Math.max(min, max));

export function placeCard(input: {
  anchor: Rect | null;
  placement: Placement;
  viewport: { width: number; height: number };
  cardHeight: number;
  cardWidth?: number;
}): CardPosition {
  const { anchor, placement, viewport, cardHeight } = input;
  const cardWidth = input.cardWidth ?? CARD_WIDTH;
  const centre: CardPosition = {
    top: Math.max(WINDOW_MARGIN, (viewport.height - cardHeight) / 2),
    left: Math.max(WINDOW_MARGIN, (viewport.width - cardWidth) / 2),
    centred: true,
  };
  if (!anchor || placement === 'center') return centre;

  const midX = anchor.left + anchor.width / 2 - cardWidth / 2;
  const midY = anchor.top + anchor.height / 2 - cardHeight / 2;
  let top: number;
  let left: number;
  switch (placement) {
    case 'bottom':
      top = anchor.top + anchor.height + CARD_GAP;
      left = midX;
      break;
    case 'top':
      top = anchor.top - CARD_GAP - cardHeight;
      left = midX;
      break;
    case 'right':
      top = midY;
      left = anchor.left + anchor.width + CARD_GAP;
      break;
    case 'left':
      top = midY;
      left = anchor.left - CARD_GAP - cardWidth;
      break;
  }
  return {
    top: clamp(top, WINDOW_MARGIN, viewport.height - cardHeight - WINDOW_MARGIN),
    left: clamp(left, WINDOW_MARGIN, viewport.width - cardWidth - WINDOW_MARGIN),
    centred: false,
  };
}

/** The cut-out around an anchor, padded a little so the element does not touch the dark edge. */
export function cutoutOf(anchor: Rect, padding = 6): Rect {
  return { top: anchor.top - padding, left: anchor.left - padding, width: anchor.width + padding * 2, height: anchor.height + padding * 2 };
}

/** The smallest rectangle holding both (the anchor and its secondary anchor). */
export function unionRect(a: Rect, b: Rect | null): Rect {
  if (!b) return a;
  const top = Math.min(a.top, b.top);
  const left = Math.min(a.left, b.left);
  return {
    top,
    left,
    width: Math.max(a.left + a.width, b.left + b.width) - left,
    height: Math.max(a.top + a.height, b.top + b.height) - top,
  };
}
