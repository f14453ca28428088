/**
 * The running tour: a dark layer over the window with a cut-out around the step's anchor (and
 * its secondary anchor), and the step's card beside it. The cut-out lets the pointer through only
 * on drag and shortcut steps, where the user does the thing the step asks for.
 */
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Button } from '../../ui';
import { CARD_WIDTH, cutoutOf, placeCard, type Rect } from '../logic/cardPlacement';
import type { GuidedTour, TourStep } from '../logic/tours';
import { useTourStore } from '../store/useTourStore';
import { useAdvanceWatchers, runFinale } from './tourAdvance';

/** How often anchors are measured again: panels and columns move under a running tour. */
const REMEASURE_MS = 250;

function measure(selector: string | undefined): Rect | null {
  if (!selector) return null;
  const element = document.querySelector(selector);
  if (!element) return null;
  const box = element.getBoundingClientRect();
  if (box.width === 0 && box.height === 0) return null;
  return { top: box.top, left: box.left, width: box.width, height: box.height };
}

function sameRect(a: Rect | null, b: Rect | null): boolean {
  return a === b || (!!a && !!b && a.top === b.top && a.left === b.left && a.width === b.width && a.height === b.height);
}

function useAnchors(step: TourStep): { anchor: Rect | null; secondary: Rect | null; viewport: { width: number; height: number } } {
  const read = useCallback(
    () => ({
      anchor: measure(step.anchor),
      secondary: measure(step.secondaryAnchor),
      viewport: { width: window.innerWidth, height: window.innerHeight },
    }),
    [step],
  );
  const [state, setState] = useState(read);
  useEffect(() => {
    const update = () =>
      setState((previous) => {
        const next = read();
        const unchanged =
          sameRect(previous.anchor, next.anchor) && sameRect(previous.secondary, next.secondary) &&
          previous.viewport.width === next.viewport.width && previous.viewport.height === next.viewport.height;
        return unchanged ? previous : next;
      });
    update();
    const timer = setInterval(update, REMEASURE_MS);
    window.addEventListener('resize', update);
    return () => {
      clearInterval(timer);
      window.removeEventListener('resize', update);
    };
  }, [read]);
  return state;
}

/** The dark layer as one path with holes: the holes take no pointer events of their own. */
function Shade({ holes, viewport, passThrough }: { holes: Rect[]; viewport: { width: number; height: number }; passThrough: boolean }) {
  const outer = `M0 0H${viewport.width}V${viewport.height}H0Z`;
  const cut = holes.map((h) => `M${h.left} ${h.top}V${h.top + h.height}H${h.left + h.width}V${h.top}Z`).join('');
  return (
    <>
      <svg className="fixed inset-0 z-overlay" width={viewport.width} height={viewport.height} aria-hidden data-testid="tour-shade" style={{ pointerEvents: 'none' }}>
        <path d={outer + cut} fillRule="evenodd" fill="rgba(0,0,0,0.62)" style={{ pointerEvents: 'visiblePainted' }} />
        {holes.map((h, i) => (
          <rect key={i} x={h.left} y={h.top} width={h.width} height={h.height} rx={8} fill="none" stroke="rgba(212,169,74,0.9)" strokeWidth={2} />
        ))}
      </svg>
      {!passThrough &&
        holes.map((h, i) => <div key={i} className="fixed z-overlay" style={{ top: h.top, left: h.left, width: h.width, height: h.height }} aria-hidden />)}
    </>
  );
}

export function TourOverlay({ tour, stepIndex }: { tour: GuidedTour; stepIndex: number }) {
  const t = useTranslation();
  const step = tour.steps[stepIndex]!;
  const { anchor, secondary, viewport } = useAnchors(step);
  const cardRef = useRef<HTMLDivElement>(null);
  const primaryRef = useRef<HTMLButtonElement>(null);
  const [cardHeight, setCardHeight] = useState(180);
  const passThrough = step.advance === 'drag' || step.advance === 'shortcut';
  useAdvanceWatchers(step);

  useLayoutEffect(() => {
    if (cardRef.current) setCardHeight(cardRef.current.offsetHeight);
  }, [step, t]);

  useEffect(() => {
    // Steps the user completes with the pointer or a shortcut leave the focus where it is.
    if (!passThrough) primaryRef.current?.focus();
  }, [step, passThrough]);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.stopPropagation();
      useTourStore.getState().skip('esc');
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, []);

  const position = placeCard({ anchor, placement: step.placement, viewport, cardHeight });
  const holes = [anchor, secondary].filter((r): r is Rect => r !== null).map((r) => cutoutOf(r));
  const last = stepIndex + 1 === tour.steps.length;

  const primary = () => {
    if (last && step.finaleAction) runFinale(step.finaleAction);
    useTourStore.getState().next('click');
  };

  return (
    <div data-testid="tour-overlay" data-tour={tour.id} data-step={stepIndex}>
      <Shade holes={holes} viewport={viewport} passThrough={passThrough} />
      {step.showDragGhost && anchor && (
        <div
          className="pointer-events-none fixed z-overlay h-3 w-3 animate-ping rounded-full bg-accent"
          style={{ top: anchor.top + anchor.height / 2 - 6, left: anchor.left + anchor.width / 2 - 6 }}
          aria-hidden
        />
      )}
      <div
        ref={cardRef}
        role="dialog"
        aria-labelledby="tour-card-title"
        aria-describedby="tour-card-body"
        data-testid="tour-card"
        data-centred={position.centred}
        className="fixed z-overlay flex flex-col gap-3 rounded-xl border border-edge bg-panel p-4 text-left text-ink shadow-2xl shadow-black/60"
        style={{ top: position.top, left: position.left, width: CARD_WIDTH }}
      >
        <p className="text-[11px] font-medium text-subtle">{t('tours.progress', { current: stepIndex + 1, total: tour.steps.length })}</p>
        <h2 id="tour-card-title" className="text-sm font-semibold">{t(step.titleKey)}</h2>
        <p id="tour-card-body" className="text-xs leading-relaxed text-muted">{t(step.bodyKey)}</p>
        <div className="flex justify-end gap-2">
          {step.secondaryKey && (
            <Button size="sm" variant="ghost" onClick={() => useTourStore.getState().skip('click')}>
              {t(step.secondaryKey)}
            </Button>
          )}
          <Button ref={primaryRef} size="sm" variant="primary" onClick={primary}>
            {t(step.primaryKey)}
          </Button>
        </div>
      </div>
    </div>
  );
}
