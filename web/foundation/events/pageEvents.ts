/**
 * The one catalogue of in-page events between features: each wire name with the detail its
 * senders attach. Any script on the page can dispatch these names, so listeners still check the
 * detail they receive before using it.
 */
import type { BrokerageCallbackResult } from '../deepLinks/routes';
import type { ToastRequest } from '../toasts/toastQueue';

export interface PageEventMap {
  /** The session ended; account-scoped state resets. */
  'vask:auth-logout': undefined;
  /** A sign-in or registration finished. */
  'vask:auth-succeeded': undefined;
  /** A sign-in link arrived by deep link and was handled. */
  'vask:auth-deeplink-complete': undefined;
  /** Opens the sign-in dialog; "login" picks the login form, anything else registration. */
  'open-auth-modal': { mode?: unknown } | undefined;
  'close-auth-modal': undefined;
  'vask:toast': ToastRequest;
  /** The first chat question of this install was sent. */
  'vask:first-chat': undefined;
  'brokerage-connect-callback': BrokerageCallbackResult;
  'vask:repaint-panels': undefined;
  'vask:open-alerts-drawer': undefined;
  /** Puts the focus into the Explorer's search field. */
  'vask:focus-search': undefined;
  'vask:focus-chat': { newTab?: boolean } | undefined;
  'vask:set-chat-persona': { persona?: unknown } | null;
  'vask:open-asset-notes': { symbol?: unknown; content?: unknown };
  'vask:asset-notes-readiness': { symbol: string; phase: 'request' | 'ready' };
  'vask:focus-asset-section': { symbol: string; section: string };
  'vask:prefill-asset-note': { symbol: string; content: string };
  'vask:focus-dashboard-view': { view: string };
  'vask:focus-widget': { widget: string; market?: string };
  /** Scrolls a dashboard widget to the centre and spotlights it. */
  'vask:scroll-to-widget': { id: string };
  /** A template replaced the standalone dashboard layout; the dashboard shows it unless a desk is active. */
  'vask:apply-template-layout': { layouts: unknown };
  'vask:open-template-picker': undefined;
  /** Switches to the desk best matching the name ("/ws <name>"). */
  'vask:switch-workspace': { name: string };
  'vask:open-create-workspace': undefined;
  /** The active desk was saved. */
  'vask:workspace-saved': { id: string };
  /** The first-run desk step applied a template. */
  'vask:onboarding-template-applied': { templateId: string; workspaceId: string | null };
  /** Settings scrolls to its list of guided tours. */
  'vask:scroll-to-tours': undefined;
  'vask:open-watchlist-quickadd': undefined;
  'vask:open-alert-composer': { symbol: string; operator: string | null; threshold: number | null; message: string };
}

export type PageEventName = keyof PageEventMap;

type DetailArgs<K extends PageEventName> = undefined extends PageEventMap[K] ? [detail?: PageEventMap[K]] : [detail: PageEventMap[K]];

/** Dispatches an event of the catalogue on the window (nothing outside a browser). */
export function sendPageEvent<K extends PageEventName>(name: K, ...[detail]: DetailArgs<K>): void {
  if (typeof window === 'undefined') return;
  window.dispatchEvent(new CustomEvent(name, { detail }));
}

/**
 * Listens to an event of the catalogue; the handler gets the detail as sent (unchecked: see
 * above) and the event. Returns the function that stops listening.
 */
export function onPageEvent<K extends PageEventName>(
  name: K,
  handler: (detail: Partial<PageEventMap[K]> | null | undefined, event: Event) => void,
  target: Pick<EventTarget, 'addEventListener' | 'removeEventListener'> | undefined = typeof window === 'undefined' ? undefined : window,
): () => void {
  if (!target) return () => {};
  const listener = (event: Event) => handler((event as CustomEvent<PageEventMap[K]>).detail, event);
  target.addEventListener(name, listener);
  return () => target.removeEventListener(name, listener);
}
