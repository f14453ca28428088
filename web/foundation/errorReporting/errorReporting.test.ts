import { afterEach, describe, expect, it, vi } from 'vitest';
import type { BuildConfig } from '../config/buildConfig';
import type { ErrorReportingSdk } from './types';

const config: BuildConfig = {
  API_URL: 'https://api.example.com',
  APP_VERSION: '1.1.23',
  DISTRIBUTION: 'mac_dmg',
  DISTRIBUTION_CHANNEL: null,
  ERROR_REPORTING_DSN: null,
  ERROR_REPORTING_ENV: 'production',
  ERROR_REPORTING_RELEASE: 'vask-terminal@1.1.23',
  PUSH_CONFIG: null,
  DOWNLOAD_URL: null,
};

function fakeSdk(): ErrorReportingSdk & { capture: ReturnType<typeof vi.fn>; init: ReturnType<typeof vi.fn> } {
  return { init: vi.fn(), capture: vi.fn(), setUser: vi.fn(), flush: vi.fn(() => Promise.resolve()) };
}

async function freshModule() {
  vi.resetModules();
  return import('./errorReporting');
}

describe('error reporting set-up', () => {
  afterEach(() => vi.restoreAllMocks());

  it('warns exactly once and loads nothing without a project key', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const loader = vi.fn();
    const reporting = await freshModule();
    reporting.initErrorReporting(config, loader);
    reporting.initErrorReporting(config, loader);
    reporting.reportError(new Error('x'));
    expect(loader).not.toHaveBeenCalled();
    expect(warn).toHaveBeenCalledTimes(1);
    expect(String(warn.mock.calls[0]?.[0])).toMatch(/error reporting is disabled/i);
  });

  it('with a key, starts the SDK with the desktop settings and delivers reports raised before it loaded', async () => {
    const sdk = fakeSdk();
    let resolveSdk: (s: ErrorReportingSdk) => void = () => {};
    const reporting = await freshModule();
    vi.stubGlobal('location', { ...window.location, protocol: 'vaskapp:', hostname: 'localhost' });
    try {
      reporting.initErrorReporting({ ...config, ERROR_REPORTING_DSN: 'https://key@ingest.example/1' }, () => new Promise((r) => (resolveSdk = r)));
      reporting.reportError({ name: 'ApiError', method: 'GET', path: '/x', status: 502 }, { tags: { boundary: 'root' } });
      reporting.reportError(new Error('Error: GET /x 404'));
      expect(sdk.capture).not.toHaveBeenCalled();
      resolveSdk(sdk);
      await vi.waitFor(() => expect(sdk.capture).toHaveBeenCalledTimes(1));
      expect(sdk.init).toHaveBeenCalledWith(
        expect.objectContaining({ environment: 'production', release: 'vask-terminal@1.1.23', tracesSampleRate: 0.1, sendDefaultPii: true }),
      );
      expect(sdk.capture.mock.calls[0]?.[0]).toMatchObject({ message: 'GET /x: 502', context: { tags: { boundary: 'root' }, handled: true } });
    } finally {
      vi.unstubAllGlobals();
    }
  });

  it.each([
    ['the desktop shell (its own scheme on localhost)', 'vaskapp:', 'localhost', 1],
    ['a development server on localhost', 'http:', 'localhost', 0],
    ['a development server on 127.0.0.1', 'https:', '127.0.0.1', 0],
  ])('reports from %s: %s captured', async (_label, protocol, hostname, expected) => {
    const sdk = fakeSdk();
    const reporting = await freshModule();
    vi.stubGlobal('location', { ...window.location, protocol, hostname });
    try {
      reporting.initErrorReporting({ ...config, ERROR_REPORTING_DSN: 'https://key@ingest.example/1' }, async () => sdk);
      reporting.reportError(new Error('render failed'));
      await new Promise((r) => setTimeout(r, 0));
      await Promise.resolve();
      expect(sdk.capture).toHaveBeenCalledTimes(expected);
    } finally {
      vi.unstubAllGlobals();
    }
  });
});
