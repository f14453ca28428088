/**
 * Focus requests from the palette and elsewhere. The palette opens the Dashboard and sends its
 * event at once, before the panel's code has mounted, so the last request is kept for 5 s and
 * replayed when the dashboard mounts.
 */
import { onPageEvent } from '../../foundation/events/pageEvents';

export const FOCUS_REPLAY_MS = 5_000;

export type FocusRequest = { kind: 'view'; view: string } | { kind: 'widget'; widget: string; market?: string };

let last: { request: FocusRequest; at: number } | null = null;
let mounted = 0;
let installed = false;

function record(request: FocusRequest, now = Date.now()) {
  last = mounted > 0 ? null : { request, at: now };
}

/** Starts keeping requests that arrive while no dashboard is mounted (idempotent). */
export function installFocusRecorder(): void {
  if (installed || typeof window === 'undefined') return;
  installed = true;
  onPageEvent('vask:focus-dashboard-view', (detail) => {
    if (typeof detail?.view === 'string') record({ kind: 'view', view: detail.view });
  });
  onPageEvent('vask:focus-widget', (detail) => {
    if (typeof detail?.widget !== 'string') return;
    const market = (detail as { market?: unknown }).market;
    record({ kind: 'widget', widget: detail.widget, market: typeof market === 'string' ? market : undefined });
  });
}

/** Called by a mounting dashboard: the pending request if it is fresh enough, taken once. */
export function takePendingFocus(now = Date.now()): FocusRequest | null {
  const pending = last;
  last = null;
  return pending && now - pending.at <= FOCUS_REPLAY_MS ? pending.request : null;
}

export function dashboardMounted(): () => void {
  mounted += 1;
  return () => {
    mounted -= 1;
  };
}

/** Which widget a "focus-widget" name scrolls to. */
export const FOCUS_WIDGET_TARGETS: Readonly<Record<string, string>> = {
  'energy-panel': 'energy-panel',
  'onchain-panel': 'onchain-panel',
  movers: 'movers',
  indices: 'indices',
  'short-volume': 'short-volume',
  'morning-brief-inline': 'morning-brief-inline',
  'sector-heatmap': 'tv-widgets',
  insider: 'insider-activity',
};

export type ViewAction = { scrollTo: string } | { openPanel: string } | { nothing: true } | { unknown: true };

export function viewAction(view: string): ViewAction {
  switch (view) {
    case 'world-equity':
    case 'world-equity-index':
      return { scrollTo: 'indices' };
    case 'economic-calendar':
      return { scrollTo: 'economic-events' };
    case 'earnings':
      return { openPanel: 'earnings-calendar' };
    case 'portfolio':
      return { openPanel: 'portfolio' };
    case 'dashboard':
      return { nothing: true };
    default:
      return { unknown: true };
  }
}
