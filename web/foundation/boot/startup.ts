/**
 * The start-up order the entry module runs before anything is drawn. Each step is its own module;
 * this file only fixes their order.
 */
import { platformFlags } from '../config/platform';
import { initErrorReporting } from '../errorReporting/errorReporting';
import { captureAndStripAlertLink } from './alertDeepLink';
import { startAnalytics } from './analyticsStartup';
import { rearmLazyReloadForNewAssets } from './lazyModule';
import { migrateLegacyKeys, type LegacySessionHandOver } from './legacyMigration';
import { decideRootRoute, type RootRoute } from './route';
import { installTouchSupport } from './touchSupport';
import { installViewportGuard } from './viewport';

export interface StartupHooks {
  renderRoot: (route: RootRoute) => void;
  handOverLegacySession?: LegacySessionHandOver;
}

function logUnhandledRejections(): void {
  window.addEventListener('unhandledrejection', (event) => {
    console.error('[unhandledrejection]', event.reason);
  });
}

export function runStartup(hooks: StartupHooks): RootRoute {
  captureAndStripAlertLink(); // 1
  installViewportGuard(); // 2
  initErrorReporting(); // 3
  const route = decideRootRoute(window.location.pathname, window.location.hostname, platformFlags.isWebDistribution); // 4
  if (route !== 'delete-account') startAnalytics(); // 5
  migrateLegacyKeys(hooks.handOverLegacySession); // 6
  installTouchSupport(platformFlags.isTouch); // 7
  hooks.renderRoot(route); // 8
  rearmLazyReloadForNewAssets(); // 9
  logUnhandledRejections(); // 10
  return route;
}
