import type { ErrorReportingSdk } from './types';

/**
 * Stands in for a vendor SDK: accepts everything and sends nothing. A project that picks a
 * service wraps its SDK in the same interface and loads it from `loadSdk` in errorReporting.ts.
 */
export const noopSdk: ErrorReportingSdk = {
  init() {},
  capture() {},
  setUser() {},
  flush: () => Promise.resolve(),
};
