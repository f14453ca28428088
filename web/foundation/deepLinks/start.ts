/**
 * The router wired to the shell, the session store and analytics. `startDeepLinkRouter` is called
 * once at the mount of the application root, inside the shell; later calls do nothing.
 */
import { analytics, rememberAttributionToken } from '../analytics';
import { isUserRecord, useAuthStore } from '../session';
import { endAuthAttempt, isPendingAttempt } from '../session/authAttempt';
import { invoke, listen } from '../shell/bridge';
import { attachDeepLinkRouter } from './router';

let started: Promise<boolean> | null = null;

export function startDeepLinkRouter(): Promise<boolean> {
  started ??= attachDeepLinkRouter({
    listen: (event, handler) => listen(event, handler),
    focusWindow: () => invoke('plugin:window|set_focus'),
    setTokens: async (accessToken, refreshToken, user) => {
      if (!isUserRecord(user)) throw new Error('not a user record');
      await useAuthStore.getState().setTokens(accessToken, refreshToken, user);
    },
    isPendingAttempt,
    endAttempt: endAuthAttempt,
    rememberAttributionToken,
    track: (event, properties) => analytics.track(event, properties),
    dispatch: (event) => window.dispatchEvent(event),
    warn: (...args) => console.warn(...args),
  });
  return started;
}
