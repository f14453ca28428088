import { describe, expect, it } from 'vitest';
import { CARD_GAP, CARD_WIDTH, placeCard, unionRect, WINDOW_MARGIN, type Rect } from './cardPlacement';
import type { Placement } from './tours';

const viewport = { width: 1440, height: 900 };
const cardHeight = 200;
const anchor: Rect = { top: 300, left: 600, width: 100, height: 40 };

describe('tour card placement', () => {
  it.each<[string, Rect | null, Placement, { top: number; left: number; centred: boolean }]>([
    ['no anchor: centred', null, 'right', { top: 350, left: 560, centred: true }],
    ['placement center ignores the anchor', anchor, 'center', { top: 350, left: 560, centred: true }],
    ['below the anchor, centred on it', anchor, 'bottom', { top: 340 + CARD_GAP, left: 650 - CARD_WIDTH / 2, centred: false }],
    ['above the anchor', anchor, 'top', { top: 300 - CARD_GAP - cardHeight, left: 650 - CARD_WIDTH / 2, centred: false }],
    ['right of the anchor, centred vertically', anchor, 'right', { top: 220, left: 700 + CARD_GAP, centred: false }],
    ['left of the anchor', anchor, 'left', { top: 220, left: 600 - CARD_GAP - CARD_WIDTH, centred: false }],
  ])('%s', (_case, target, placement, expected) => {
    expect(placeCard({ anchor: target, placement, viewport, cardHeight })).toEqual(expected);
  });

  it.each<[string, Rect, Placement, { top: number; left: number }]>([
    // The palette button sits at the top right: the card below it would leave the window.
    ['pushed in from the right edge', { top: 4, left: 1300, width: 120, height: 20 }, 'bottom', { top: 4 + 20 + CARD_GAP, left: 1440 - CARD_WIDTH - WINDOW_MARGIN }],
    ['pushed down from the top edge', { top: 10, left: 600, width: 100, height: 20 }, 'top', { top: WINDOW_MARGIN, left: 650 - CARD_WIDTH / 2 }],
    ['pushed up from the bottom edge', { top: 860, left: 20, width: 200, height: 30 }, 'right', { top: 900 - cardHeight - WINDOW_MARGIN, left: 220 + CARD_GAP }],
    ['pushed in from the left edge', { top: 300, left: 40, width: 100, height: 40 }, 'left', { top: 220, left: WINDOW_MARGIN }],
  ])('%s', (_case, target, placement, expected) => {
    const position = placeCard({ anchor: target, placement, viewport, cardHeight });
    expect({ top: position.top, left: position.left }).toEqual(expected);
  });

  it('keeps the card at the margin when the window is smaller than the card', () => {
    const position = placeCard({ anchor, placement: 'bottom', viewport: { width: 300, height: 150 }, cardHeight });
    expect(position).toMatchObject({ top: WINDOW_MARGIN, left: WINDOW_MARGIN });
  });

  it('spans both anchors for a cut-out', () => {
    expect(unionRect({ top: 100, left: 10, width: 200, height: 30 }, { top: 700, left: 1100, width: 300, height: 80 })).toEqual({ top: 100, left: 10, width: 1390, height: 680 });
    expect(unionRect(anchor, null)).toBe(anchor);
  });
});
