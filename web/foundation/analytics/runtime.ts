/**
 * Assembles analytics from its wiring: the two SDK channels, the façade, the session ping and
 * the reactions to sign-in and sign-out. Everything outside this folder arrives through
 * `AnalyticsWiring`, so the assembly runs the same in tests as in the page.
 */

import type { PlatformFlags } from '../config/platform';
import type { PlatformNames } from '../config/platformNames';
import { readFlag } from '../storage/storage';
import { ANALYTICS_KEYS } from '../storage/keys';
import { createAnalytics } from './analytics';
import type { Analytics } from './analytics';
import { createAppInstanceReporter } from './appInstance';
import { createAppMeasurement } from './appMeasurement';
import type { AppMeasurementLoader } from './appMeasurement';
import { claimAttribution, readAttributionSummary } from './attribution';
import { analyticsDeviceProperties } from './deviceClass';
import { acquisitionFields, createSessionId } from './envelope';
import { attributionOs, instancePlatform } from './platformNames';
import { createProductAnalytics } from './productAnalytics';
import type { ProductAnalyticsLoader } from './productAnalytics';
import { startSessionPingLoop } from './sessionPing';
import type { SessionPingDeps } from './sessionPing';
import { watchSignedInUser } from './sessionWatch';
import type { AnalyticsUser } from './sessionWatch';
import type { FetchLike, TelemetryTransport } from './telemetryHttp';

export const MEASUREMENT_IDLE_TIMEOUT_MS = 3_000;
export const MEASUREMENT_FALLBACK_DELAY_MS = 1_500;

export interface SessionSource {
  subscribe: (listener: () => void) => () => void;
  getUser: () => AnalyticsUser | null;
}

export interface AnalyticsWiring {
  apiUrl: string;
  appVersion: string;
  /** Value of the "X-Client" header. */
  clientId: string;
  /** Distribution id, e.g. "mac_dmg". */
  distribution: string;
  flags: PlatformFlags;
  names: Pick<PlatformNames, 'analytics' | 'analyticsSurface' | 'distributionChannel'>;
  fetch: FetchLike;
  getAccessToken: () => string | null;
  getDeviceId: () => string | null;
  /** Raw language tag of the interface. */
  getLocale: () => string;
  /** The shell's application version, or null when it cannot tell. */
  getShellVersion: () => Promise<string | null>;
  isDocumentHidden: () => boolean;
  session: SessionSource | null;
  productKey: string | null;
  productLoader: ProductAnalyticsLoader | null;
  measurementId: string | null;
  measurementLoader: AppMeasurementLoader | null;
  appInstancePath?: string;
}

export interface AnalyticsRuntime {
  analytics: Analytics;
  startSessionPing(): () => void;
  flush(): void;
  /** Connects the signed-in user; replaces an earlier connection. */
  connectSession(source: SessionSource): void;
}

function webViewLanguage(): string {
  return globalThis.navigator?.language ?? '';
}

function scheduleAfterStart(task: () => void): void {
  const idle = (globalThis as { requestIdleCallback?: (cb: () => void, o?: { timeout: number }) => number })
    .requestIdleCallback;
  if (typeof idle === 'function') idle(task, { timeout: MEASUREMENT_IDLE_TIMEOUT_MS });
  else setTimeout(task, MEASUREMENT_FALLBACK_DELAY_MS);
}

function warnUnusableKeys(wiring: AnalyticsWiring): void {
  if (wiring.productKey && !wiring.productLoader) {
    console.warn('[Vask:analytics] a product-analytics key is set but no SDK is bundled; that channel stays off');
  }
  if (wiring.measurementId && !wiring.measurementLoader) {
    console.warn('[Vask:analytics] an app-measurement id is set but no SDK is bundled; that channel stays off');
  }
}

export function createAnalyticsRuntime(wiring: AnalyticsWiring): AnalyticsRuntime {
  warnUnusableKeys(wiring);
  const enabledAtStart = !readFlag(ANALYTICS_KEYS.optOut, 'true');
  const transport: TelemetryTransport = {
    apiUrl: wiring.apiUrl,
    clientId: wiring.clientId,
    fetch: wiring.fetch,
    getAccessToken: wiring.getAccessToken,
  };
  const surface = wiring.names.analyticsSurface;

  const product = createProductAnalytics(
    {
      projectKey: wiring.productKey,
      loader: wiring.productLoader,
      variant: wiring.flags.inShell ? 'shell' : 'web',
      superProperties: () => ({
        app: 'vask',
        surface,
        platform: surface,
        vask_platform: surface,
        ...analyticsDeviceProperties(),
      }),
      acquisition: () => {
        const fields = acquisitionFields(readAttributionSummary());
        return Object.keys(fields).length > 0 ? fields : null;
      },
    },
    enabledAtStart,
  );

  const measurement = createAppMeasurement(
    {
      measurementId: wiring.measurementId,
      loader: wiring.measurementLoader,
      userProperties: () => ({
        distribution_channel: wiring.names.distributionChannel,
        locale: webViewLanguage(),
        app_platform: wiring.names.analytics,
      }),
    },
    enabledAtStart,
  );

  const analytics = createAnalytics({
    transport,
    platform: wiring.names.analytics,
    appVersion: wiring.appVersion,
    channel: wiring.names.distributionChannel,
    sessionId: createSessionId(),
    getDeviceId: wiring.getDeviceId,
    getLocale: wiring.getLocale,
    sdkSurface: surface,
    product,
    measurement,
  });

  const reportAppInstance = createAppInstanceReporter({
    transport,
    platform: instancePlatform(wiring.flags),
    appInstanceId: () => measurement.appInstanceId(),
    isEnabled: analytics.isEnabled,
    path: wiring.appInstancePath,
  });

  const pingDeps: SessionPingDeps = {
    transport,
    platform: wiring.names.analytics,
    // Opted out, the device id is not even read, so the ping never identifies the install.
    getDeviceId: wiring.getDeviceId,
    isEnabled: analytics.isEnabled,
    isDocumentHidden: wiring.isDocumentHidden,
  };

  let stopPing: (() => void) | null = null;
  let stopWatching: (() => void) | null = null;

  function connectSession(source: SessionSource): void {
    stopWatching?.();
    stopWatching = watchSignedInUser(source.subscribe, source.getUser, {
      onSignedIn: (user) => {
        analytics.identify(user);
        analytics.reconcileOptOutOnLogin();
        void claimAttribution({
          transport,
          os: attributionOs(wiring.flags),
          distribution: wiring.distribution,
          isEnabled: analytics.isEnabled,
          getShellVersion: wiring.getShellVersion,
        });
        void reportAppInstance();
      },
      onSignedOut: () => analytics.resetIdentity(),
    });
  }

  product.start();
  scheduleAfterStart(() => measurement.init());
  if (wiring.session) connectSession(wiring.session);

  return {
    analytics,
    startSessionPing() {
      stopPing ??= startSessionPingLoop(pingDeps);
      return () => {
        stopPing?.();
        stopPing = null;
      };
    },
    flush: () => analytics.flushSync(),
    connectSession,
  };
}
