/**
 * The product-analytics channel. The SDK itself is an outside service reached through the small
 * interface below; it is loaded only when a project key is configured and a loader is supplied,
 * so an unconfigured build sends nothing anywhere through this channel.
 */

import { createCallQueue } from './callQueue';
import { readFlag, writeFlag } from '../storage/storage';
import { ANALYTICS_KEYS } from '../storage/keys';

/** Class that panels showing money or holdings carry; the recorder masks everything inside. */
export const RECORDING_MASK_CLASS = 'vask-private';

export interface ProductAnalyticsOptions {
  personProfiles: 'identified_only';
  capturePageviews: boolean;
  persistence: 'localStorage+cookie';
  disableCompression: boolean;
  userAgentFilter: boolean;
  sessionRecording: {
    maskAllText: boolean;
    maskAllInputs: boolean;
    maskSelector: string;
    /** Canvases and pictures inside masked elements are replaced by blank rectangles. */
    blockMediaInMasked: boolean;
    recordHeaders: boolean;
    recordBody: boolean;
    maskAttributes: boolean;
  };
}

export const PRODUCT_ANALYTICS_OPTIONS: ProductAnalyticsOptions = {
  personProfiles: 'identified_only',
  capturePageviews: true,
  persistence: 'localStorage+cookie',
  disableCompression: true,
  userAgentFilter: false,
  sessionRecording: {
    maskAllText: true,
    maskAllInputs: true,
    maskSelector: `.${RECORDING_MASK_CLASS}`,
    blockMediaInMasked: true,
    recordHeaders: false,
    recordBody: false,
    maskAttributes: true,
  },
};

export interface ProductAnalyticsSdk {
  init(projectKey: string, options: ProductAnalyticsOptions): void;
  capture(event: string, properties?: Record<string, unknown>): void;
  register(properties: Record<string, unknown>): void;
  identify(distinctId: string, properties?: Record<string, unknown>): void;
  reset(): void;
  optOutCapturing(): void;
  optInCapturing(): void;
}

/** Loads the SDK module; "shell" asks for the variant suited to the desktop shell. */
export type ProductAnalyticsLoader = (variant: 'shell' | 'web') => Promise<ProductAnalyticsSdk>;

export interface ProductAnalyticsSetup {
  projectKey: string | null;
  loader: ProductAnalyticsLoader | null;
  variant: 'shell' | 'web';
  /** Super properties and device classification registered once the SDK is up. */
  superProperties: () => Record<string, unknown>;
  /** Acquisition fields of this install, or null when there are none. */
  acquisition: () => Record<string, string> | null;
}

export interface ProductAnalytics {
  readonly configured: boolean;
  start(): void;
  capture(event: string, properties: Record<string, unknown>): void;
  identify(id: string, properties: Record<string, unknown>): void;
  register(properties: Record<string, unknown>): void;
  reset(): void;
  setEnabled(enabled: boolean): void;
}

export function createProductAnalytics(setup: ProductAnalyticsSetup, initiallyEnabled: boolean): ProductAnalytics {
  const configured = Boolean(setup.projectKey && setup.loader);
  const queue = createCallQueue<ProductAnalyticsSdk>();
  let enabled = initiallyEnabled;
  let state: 'idle' | 'loading' | 'ready' | 'failed' = configured ? 'idle' : 'failed';
  let sdk: ProductAnalyticsSdk | null = null;

  function call(action: (target: ProductAnalyticsSdk) => void): void {
    if (!enabled || state === 'failed') return;
    if (sdk && state === 'ready') {
      try {
        action(sdk);
      } catch {
        /* the SDK failing only loses this call */
      }
      return;
    }
    queue.push(action);
  }

  let activated = false;

  // Super properties and the landing are sent once, when capturing first runs with consent.
  function activate(loaded: ProductAnalyticsSdk): void {
    if (activated) return;
    activated = true;
    loaded.register(setup.superProperties());
    const acquisition = setup.acquisition();
    // Once per browsing session, so a reload does not count a second landing.
    const landingKey = ANALYTICS_KEYS.acquisitionLandingSent;
    if (acquisition && Object.keys(acquisition).length > 0 && !readFlag(landingKey, '1', 'session')) {
      writeFlag(landingKey, true, '1', 'session');
      loaded.capture('acquisition_landing', acquisition);
    }
  }

  function onLoaded(loaded: ProductAnalyticsSdk): void {
    loaded.init(setup.projectKey ?? '', PRODUCT_ANALYTICS_OPTIONS);
    sdk = loaded;
    state = 'ready';
    if (!enabled) {
      loaded.optOutCapturing();
      queue.clear();
      return;
    }
    activate(loaded);
    queue.drain(loaded);
  }

  return {
    configured,
    start() {
      if (state !== 'idle' || !enabled || !setup.loader) return;
      state = 'loading';
      setup
        .loader(setup.variant)
        .then(onLoaded)
        .catch(() => {
          state = 'failed';
          sdk = null;
          queue.clear();
        });
    },
    capture(event, properties) {
      call((target) => target.capture(event, properties));
    },
    identify(id, properties) {
      call((target) => target.identify(id, properties));
    },
    register(properties) {
      call((target) => target.register(properties));
    },
    reset() {
      // Identity is cleared even while opted out, so a later opt-in never inherits it.
      if (state === 'failed') return;
      if (sdk && state === 'ready') {
        try {
          sdk.reset();
        } catch {
          /* ignored */
        }
      } else {
        queue.push((target) => target.reset());
      }
    },
    setEnabled(next) {
      if (next === enabled) return;
      enabled = next;
      if (!next) {
        queue.clear();
        try {
          sdk?.optOutCapturing();
        } catch {
          /* ignored */
        }
        return;
      }
      if (state === 'idle') {
        this.start();
        return;
      }
      if (!sdk) return;
      try {
        sdk.optInCapturing();
        activate(sdk);
      } catch {
        /* ignored */
      }
    },
  };
}
