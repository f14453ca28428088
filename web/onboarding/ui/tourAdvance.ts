/** How steps advance without their button: a drop on the chat, the palette opening, a timer. */
import { useEffect } from 'react';
import { useChatStore } from '../../assistant';
import { sendPageEvent } from '../../foundation/events/pageEvents';
import { usePaletteStore, useShellLayoutStore } from '../../workspace';
import type { TourStep } from '../logic/tours';
import { useTourStore } from '../store/useTourStore';

export const DRAG_ADVANCE_MS = 500;
export const SHORTCUT_ADVANCE_MS = 450;
export const SCROLL_TO_TOURS_MS = 250;

function contextSize(): number {
  const { tabs, activeTabId } = useChatStore.getState();
  return tabs.find((tab) => tab.id === activeTabId)?.currentContext.length ?? 0;
}

export function useAdvanceWatchers(step: TourStep): void {
  useEffect(() => {
    const timers: Array<ReturnType<typeof setTimeout>> = [];
    const later = (ms: number, method: 'drag' | 'shortcut' | 'auto') => timers.push(setTimeout(() => useTourStore.getState().next(method), ms));
    let stop = () => {};
    if (step.advance === 'shortcut') {
      stop = usePaletteStore.subscribe((state, previous) => {
        if (state.open && !previous.open) later(SHORTCUT_ADVANCE_MS, 'shortcut');
      });
    } else if (step.advance === 'drag') {
      let size = contextSize();
      stop = useChatStore.subscribe(() => {
        const next = contextSize();
        if (next > size) later(DRAG_ADVANCE_MS, 'drag');
        size = next;
      });
    } else if (step.advance === 'auto' && step.autoMs !== undefined) {
      later(step.autoMs, 'auto');
    }
    return () => {
      stop();
      timers.forEach(clearTimeout);
    };
  }, [step]);
}

/** The last welcome step's "See all tours": Settings, then its tour list. */
export function runFinale(action: 'open-settings-tours'): void {
  if (action !== 'open-settings-tours') return;
  useShellLayoutStore.getState().openPanel('settings');
  setTimeout(() => sendPageEvent('vask:scroll-to-tours'), SCROLL_TO_TOURS_MS);
}
