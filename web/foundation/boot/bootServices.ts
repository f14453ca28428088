/**
 * Work the root starts once after its first render: analytics, the market configuration, the
 * session restore with its watchdog, the deep-link router (inside the shell), update checks, and
 * the application configuration.
 */
import { AUTH_SUCCEEDED_EVENT } from '../api/authEvents';
import { useAnnouncementStore } from '../appConfig/announcementStore';
import { startDeepLinkRouter } from '../deepLinks';
import { distributionId } from '../config/distribution';
import { platformFlags } from '../config/platform';
import { useMarketConfigStore } from '../marketConfig/marketConfigStore';
import { startSessionRestore, useAuthStore } from '../session/authStore';
import { listen, type Unlisten } from '../shell/bridge';
import { checkForUpdates, checkForUpdatesOnRequest } from '../updates/updateService';
import { flushAnalyticsOnLeave, recordAppOpen } from './analyticsStartup';

export const SESSION_WATCHDOG_MS = 4000;
export const UPDATE_CHECK_DELAY_MS = 3000;
export const MENU_CHECK_FOR_UPDATES = 'menu-check-for-updates';

/** Store builds update through their store; touch devices and the web have no updater. */
export function updatesAllowed(): boolean {
  const storeBuild = distributionId === 'mac_appstore' || distributionId === 'ios_appstore' || distributionId === 'win_msstore';
  return platformFlags.inShell && !storeBuild && !platformFlags.isTouch && !platformFlags.isWebDistribution;
}

function restoreSession(): void {
  // The restore carries its own 4000 ms watchdog, so a hanging restore cannot hold the boot screen.
  startSessionRestore(SESSION_WATCHDOG_MS).catch((err: unknown) => console.error('[Vask:boot] session restore failed', err));
}

function fetchAppConfigWhenReady(): () => void {
  const fetchConfig = () => void useAnnouncementStore.getState().fetchConfig();
  let fetchedAtStart = false;
  const whenInitialized = () => {
    if (fetchedAtStart || !useAuthStore.getState().isInitialized) return;
    fetchedAtStart = true;
    fetchConfig();
  };
  whenInitialized();
  const unsubscribe = useAuthStore.subscribe(whenInitialized);
  window.addEventListener(AUTH_SUCCEEDED_EVENT, fetchConfig);
  return () => {
    unsubscribe();
    window.removeEventListener(AUTH_SUCCEEDED_EVENT, fetchConfig);
  };
}

function startUpdateTriggers(): () => void {
  if (!updatesAllowed()) return () => {};
  let stopped = false;
  let unlisten: Unlisten | null = null;
  listen(MENU_CHECK_FOR_UPDATES, () => void checkForUpdatesOnRequest())
    .then((fn) => {
      if (stopped) fn();
      else unlisten = fn;
    })
    .catch((err: unknown) => console.warn('[Vask:boot] cannot listen for the update menu item', err));

  let timer: ReturnType<typeof setTimeout> | null = null;
  let wasSignedIn = false;
  const onAuthChange = () => {
    const signedIn = useAuthStore.getState().isAuthenticated;
    if (signedIn && !wasSignedIn) timer = setTimeout(() => void checkForUpdates(), UPDATE_CHECK_DELAY_MS);
    if (!signedIn && timer !== null) {
      clearTimeout(timer);
      timer = null;
    }
    wasSignedIn = signedIn;
  };
  onAuthChange();
  const unsubscribe = useAuthStore.subscribe(onAuthChange);
  return () => {
    stopped = true;
    unlisten?.();
    unsubscribe();
    if (timer !== null) clearTimeout(timer);
  };
}

/** Starts everything; the returned function stops what can be stopped (used by tests and remounts). */
export function startBootServices(): () => void {
  const stopPing = recordAppOpen();
  const stopFlushing = flushAnalyticsOnLeave();
  void useMarketConfigStore.getState().loadConfig();
  restoreSession();
  // Links that launched or reached the shell are delivered once the router listens; repeat calls are no-ops.
  if (platformFlags.inShell) void startDeepLinkRouter();
  const stops = [stopPing, stopFlushing, startUpdateTriggers(), fetchAppConfigWhenReady()];
  return () => {
    for (const stop of stops) stop();
  };
}
