/**
 * Analytics for the page: the `analytics` object every feature records through, and the three
 * calls start-up makes (`initAnalytics` before the first render; `startSessionPing` after it;
 * `flush` on unload, blur and when the document is hidden).
 */

import { isInShell } from '../shell/bridge';
import { shellAppVersion } from '../appConfig/shellVersion';
import { shellFetch } from '../api/shellFetch';
import { tokenHooks } from '../api/tokenHooks';
import { API_URL, APP_VERSION } from '../config/buildConfig';
import { getOrCreateDeviceId } from '../config/deviceId';
import { CLIENT_IDENTITY, distributionId } from '../config/distribution';
import { platformFlags } from '../config/platform';
import { platformNames } from '../config/platformNames';
import { rawLocale } from '../i18n/localeStore';
import { registerSessionEffects } from '../session/sessionEffects';
import { installAnalytics } from './facade';
import type { Analytics } from './analytics';
import { createAnalyticsRuntime } from './runtime';
import type { AnalyticsRuntime, AnalyticsWiring, SessionSource } from './runtime';

export { analytics } from './facade';
export type { Analytics } from './analytics';
export type { AnalyticsWiring, SessionSource } from './runtime';
export type { ProductAnalyticsLoader, ProductAnalyticsSdk } from './productAnalytics';
export { RECORDING_MASK_CLASS } from './productAnalytics';
export type { AppMeasurementLoader, AppMeasurementSdk } from './appMeasurement';
export { scrubPiiClient } from './scrub';
export { classifyDevice, classifyWindow, analyticsDeviceProperties, COVER_MAX_CSS_PX, TABLET_MAX_CSS_PX } from './deviceClass';
export { dwellMsBucket } from './sessionSummary';
export { useSessionSummary } from './useSessionSummary';
export { rememberAttributionToken } from './attribution';
export { FIRST_CHAT_EVENT } from './analytics';

function setting(value: string | undefined): string | null {
  const trimmed = value?.trim();
  return trimmed ? trimmed : null;
}

/** Follows the session store through its effect hooks, so neither module imports the other. */
function sessionEffectsSource(): SessionSource {
  let user: { id: string; role?: string } | null = null;
  return {
    subscribe: (listener) =>
      registerSessionEffects({
        sessionApplied: ({ user: applied }) => {
          user = { id: applied.id, role: applied.role };
          listener();
        },
        signedOut: () => {
          user = null;
          listener();
        },
      }),
    getUser: () => user,
  };
}

function defaultWiring(): AnalyticsWiring {
  return {
    apiUrl: API_URL,
    appVersion: APP_VERSION,
    clientId: CLIENT_IDENTITY,
    distribution: distributionId,
    flags: platformFlags,
    names: platformNames,
    fetch: shellFetch,
    getAccessToken: () => tokenHooks().getAccessToken(),
    getDeviceId: getOrCreateDeviceId,
    getLocale: rawLocale,
    getShellVersion: async () => (isInShell() ? shellAppVersion() : null),
    isDocumentHidden: () => typeof document !== 'undefined' && document.visibilityState === 'hidden',
    session: sessionEffectsSource(),
    productKey: setting(import.meta.env.VASK_PRODUCT_ANALYTICS_KEY),
    // No SDK is bundled: a build that ships one passes its loader to `initAnalytics`.
    productLoader: null,
    measurementId: setting(import.meta.env.VASK_APP_MEASUREMENT_ID),
    measurementLoader: null,
  };
}

let runtime: AnalyticsRuntime | null = null;

/** Creates the page's analytics once; later calls return the same instance. */
export function initAnalytics(overrides: Partial<AnalyticsWiring> = {}): Analytics {
  if (!runtime) {
    runtime = createAnalyticsRuntime({ ...defaultWiring(), ...overrides });
    installAnalytics(runtime.analytics);
  }
  return runtime.analytics;
}

/** Pings at once and every five minutes; returns the stop function. */
export function startSessionPing(): () => void {
  initAnalytics();
  return runtime!.startSessionPing();
}

/** Sends everything buffered now. */
export function flush(): void {
  runtime?.flush();
}

/** Replaces the session source (by default the session store's effect hooks). */
export function connectAnalyticsSession(source: SessionSource): void {
  initAnalytics();
  runtime!.connectSession(source);
}
