/**
 * Error reporting for the page. Started once at boot: with a project key the SDK loads (reports
 * raised meanwhile wait for it); without one, a single warning says reporting is off.
 */
import { BUILD_CONFIG, type BuildConfig } from '../config/buildConfig';
import { platformNames } from '../config/platformNames';
import { reportedMessage, shouldDropReport } from './eventFilter';
import type { ErrorReportContext, ErrorReportingOptions, ErrorReportingSdk, ReportedUser } from './types';

const MAX_QUEUED_REPORTS = 20;

type SdkLoader = () => Promise<ErrorReportingSdk>;

const defaultLoader: SdkLoader = () => import('./noopSdk').then((m) => m.noopSdk);

interface ReporterState {
  started: boolean;
  enabled: boolean;
  environment: string;
  sdk: ErrorReportingSdk | null;
  queue: Array<(sdk: ErrorReportingSdk) => void>;
}

const state: ReporterState = { started: false, enabled: false, environment: 'production', sdk: null, queue: [] };

function whenReady(action: (sdk: ErrorReportingSdk) => void): void {
  if (!state.enabled) return;
  if (state.sdk) {
    action(state.sdk);
    return;
  }
  if (state.queue.length >= MAX_QUEUED_REPORTS) state.queue.shift();
  state.queue.push(action);
}

export function errorReportingOptions(config: Pick<BuildConfig, 'ERROR_REPORTING_ENV' | 'ERROR_REPORTING_RELEASE'>, dsn: string): ErrorReportingOptions {
  return {
    dsn,
    environment: config.ERROR_REPORTING_ENV,
    release: config.ERROR_REPORTING_RELEASE,
    sendDefaultPii: true,
    tracesSampleRate: 0.1,
    browserTracing: true,
    initialTags: { distribution_channel: platformNames.distributionChannel, platform: platformNames.errorReporting },
  };
}

/**
 * The host of a page served over the web. The desktop shell serves its page under its own scheme
 * ("vaskapp://localhost"), which is no development server, so its reports are never dropped as local.
 */
function pageHost(): string {
  if (typeof location === 'undefined') return '';
  return location.protocol === 'http:' || location.protocol === 'https:' ? location.hostname : '';
}

/** Reports an error unless the filters drop it. */
export function reportError(error: unknown, context: ErrorReportContext = {}): void {
  if (!state.enabled) return;
  const message = reportedMessage(error);
  const handled = context.handled ?? true;
  if (shouldDropReport({ message, error, handled, environment: state.environment, pageHost: pageHost() })) return;
  whenReady((sdk) => {
    try {
      sdk.capture({ error, message, context: { ...context, handled } });
    } catch {
      /* a reporting failure never reaches the user */
    }
  });
}

export function setErrorReportingUser(user: ReportedUser | null): void {
  whenReady((sdk) => sdk.setUser(user));
}

/** Forgets the reported user; called at sign-out. */
export function clearErrorReportingUser(): void {
  setErrorReportingUser(null);
}

function captureUncaught(target: Window): void {
  target.addEventListener('error', (event) => reportError(event.error ?? event.message, { handled: false }));
  target.addEventListener('unhandledrejection', (event) => reportError(event.reason, { handled: false }));
}

/** Starts error reporting once; later calls do nothing. */
export function initErrorReporting(config: BuildConfig = BUILD_CONFIG, loadSdk: SdkLoader = defaultLoader): void {
  if (state.started) return;
  state.started = true;
  const dsn = config.ERROR_REPORTING_DSN;
  if (!dsn) {
    console.warn('[Vask:boot] Production error reporting is disabled (no VASK_ERROR_REPORTING_DSN in this build).');
    return;
  }
  state.enabled = true;
  state.environment = config.ERROR_REPORTING_ENV;
  if (typeof window !== 'undefined') captureUncaught(window);
  loadSdk()
    .then((sdk) => {
      sdk.init(errorReportingOptions(config, dsn));
      state.sdk = sdk;
      const waiting = state.queue.splice(0);
      for (const action of waiting) action(sdk);
    })
    .catch((err: unknown) => {
      state.enabled = false;
      state.queue.length = 0;
      console.warn('[Vask:boot] Error reporting could not start:', err instanceof Error ? err.message : err);
    });
}
