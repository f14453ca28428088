/**
 * Reports the app-measurement instance id to the API server, once per page after sign-in, so the
 * server can join the measurement service's records to the account.
 */

import { postTelemetry } from './telemetryHttp';
import type { TelemetryTransport } from './telemetryHttp';

export const APP_INSTANCE_PATH = '/analytics/app-instance';

export interface AppInstanceDeps {
  transport: TelemetryTransport;
  platform: 'macos' | 'windows' | 'ios' | null;
  appInstanceId: () => Promise<string | null>;
  isEnabled: () => boolean;
  path?: string;
}

export function createAppInstanceReporter(deps: AppInstanceDeps): () => Promise<void> {
  let done = false;
  let running = false;
  return async () => {
    if (done || running || !deps.platform || !deps.isEnabled()) return;
    running = true;
    try {
      const appInstanceId = await deps.appInstanceId();
      if (!appInstanceId || !deps.isEnabled()) return;
      const response = await postTelemetry(
        deps.transport,
        deps.path ?? APP_INSTANCE_PATH,
        { appInstanceId, platform: deps.platform },
        { auth: 'required' },
      );
      if (response?.ok) done = true;
    } catch {
      /* retried at the next sign-in */
    } finally {
      running = false;
    }
  };
}
