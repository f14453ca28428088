/**
 * The app-measurement channel: a whitelist of events, user id and user properties, sent to an
 * outside measurement service through the interface below. Loaded only when configured and
 * supported; unconfigured, every call is a no-op.
 */

import { createCallQueue } from './callQueue';
import { trimMeasurementParams } from './measurementParams';
import type { MeasurementParams } from './measurementParams';

export interface AppMeasurementSdk {
  logEvent(name: string, params: MeasurementParams): void;
  setUserId(id: string | null): void;
  setUserProperties(properties: Record<string, string>): void;
  /** Turns collection on or off, including the service's global disable switch. */
  setCollectionEnabled(enabled: boolean): void;
  getAppInstanceId(): Promise<string | null>;
}

/** Resolves to null when the service is not supported in this web view. */
export type AppMeasurementLoader = () => Promise<AppMeasurementSdk | null>;

export interface AppMeasurementSetup {
  measurementId: string | null;
  loader: AppMeasurementLoader | null;
  userProperties: () => Record<string, string>;
}

export interface AppMeasurement {
  readonly configured: boolean;
  init(): void;
  logEvent(name: string, params: Record<string, unknown>): void;
  setUserId(id: string | null): void;
  setEnabled(enabled: boolean): void;
  /** The SDK's instance id once it is ready; null when unconfigured, unsupported or failed. */
  appInstanceId(): Promise<string | null>;
}

export function createAppMeasurement(setup: AppMeasurementSetup, initiallyEnabled: boolean): AppMeasurement {
  const configured = Boolean(setup.measurementId && setup.loader);
  const queue = createCallQueue<AppMeasurementSdk>();
  let enabled = initiallyEnabled;
  let state: 'idle' | 'loading' | 'ready' | 'failed' = configured ? 'idle' : 'failed';
  let sdk: AppMeasurementSdk | null = null;
  let userId: string | null = null;
  let settle: (value: AppMeasurementSdk | null) => void = () => {};
  const ready = new Promise<AppMeasurementSdk | null>((resolve) => {
    settle = resolve;
  });
  if (!configured) settle(null);

  function fail(): void {
    state = 'failed';
    sdk = null;
    queue.clear();
    settle(null);
  }

  return {
    configured,
    init() {
      if (state !== 'idle' || !enabled || !setup.loader) return;
      state = 'loading';
      setup
        .loader()
        .then((loaded) => {
          if (!loaded) {
            fail();
            return;
          }
          sdk = loaded;
          state = 'ready';
          loaded.setCollectionEnabled(enabled);
          if (!enabled) {
            queue.clear();
          } else {
            loaded.setUserProperties(setup.userProperties());
            if (userId) loaded.setUserId(userId);
            queue.drain(loaded);
          }
          settle(loaded);
        })
        .catch(fail);
    },
    logEvent(name, params) {
      if (!enabled || state === 'failed') return;
      const trimmed = trimMeasurementParams(params);
      if (sdk && state === 'ready') {
        try {
          sdk.logEvent(name, trimmed);
        } catch {
          /* ignored */
        }
        return;
      }
      queue.push((target) => target.logEvent(name, trimmed));
    },
    setUserId(id) {
      userId = id;
      if (!sdk || state !== 'ready') return;
      try {
        if (enabled || id === null) sdk.setUserId(id);
      } catch {
        /* ignored */
      }
    },
    setEnabled(next) {
      if (next === enabled) return;
      enabled = next;
      if (!next) queue.clear();
      if (state === 'idle' && next) {
        this.init();
        return;
      }
      if (!sdk) return;
      try {
        sdk.setCollectionEnabled(next);
        if (next) {
          sdk.setUserProperties(setup.userProperties());
          if (userId) sdk.setUserId(userId);
        }
      } catch {
        /* ignored */
      }
    },
    async appInstanceId() {
      try {
        const loaded = await ready;
        if (!loaded || !enabled) return null;
        return await loaded.getAppInstanceId();
      } catch {
        return null;
      }
    },
  };
}
