/** The analytics calls the boot sequence makes: start-up, the first-render events and the flushes. */
import { analytics, flush, initAnalytics, startSessionPing } from '../analytics';

/** Start-up step: creates the page's analytics (its secondary channel starts when the page is idle). */
export function startAnalytics(): void {
  try {
    initAnalytics();
  } catch (err) {
    console.warn('[Vask:boot] analytics could not start', err);
  }
}

/** After the first render: "app_open" and the session ping; returns the ping's stop function. */
export function recordAppOpen(): () => void {
  analytics.track('app_open', {});
  try {
    return startSessionPing();
  } catch {
    return () => {};
  }
}

/** Flushes the buffer when the page goes away, loses focus or is hidden; returns the remover. */
export function flushAnalyticsOnLeave(win: Window = window): () => void {
  const onVisibility = () => {
    if (win.document.visibilityState === 'hidden') flush();
  };
  win.addEventListener('pagehide', flush);
  win.addEventListener('beforeunload', flush);
  win.addEventListener('blur', flush);
  win.document.addEventListener('visibilitychange', onVisibility);
  return () => {
    win.removeEventListener('pagehide', flush);
    win.removeEventListener('beforeunload', flush);
    win.removeEventListener('blur', flush);
    win.document.removeEventListener('visibilitychange', onVisibility);
  };
}
