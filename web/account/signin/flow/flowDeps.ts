/** The provider flows wired to the page: the session store, the shell, the network and analytics. */
import { analytics } from '../../../foundation/analytics';
import { randomId } from '../../../foundation/api/randomId';
import { distributionId } from '../../../foundation/config/distribution';
import { platformFlags } from '../../../foundation/config/platform';
import { translate } from '../../../foundation/i18n/translate';
import { useAuthStore } from '../../../foundation/session/authStore';
import { beginAuthAttempt, endAuthAttempt } from '../../../foundation/session/authAttempt';
import { PROVIDER_CONFIG } from '../providerConfig';
import { pollAttempt } from './pollTransport';
import type { ProviderFlowDeps } from './providerFlow';
import {
  appleSignIn,
  bringWindowForward,
  isAppleSignInSupported,
  isWebAuthSupported,
  openInSystemBrowser,
  startWebAuth,
} from './shellSignIn';

/** The sheet exists on a Mac and iOS-like devices, and in our own shell on Linux. */
export const HAS_WEB_AUTH_SHEET =
  platformFlags.isMac || platformFlags.isIOSLike || (platformFlags.inShell && platformFlags.isLinux);

const NATIVE_APPLE_CHANNEL =
  distributionId === 'mac_appstore' || distributionId === 'ios_appstore' || platformFlags.isIOSLike;

export function pageFlowDeps(): ProviderFlowDeps {
  const auth = () => useAuthStore.getState();
  return {
    auth: {
      isLoading: () => auth().isLoading,
      isAuthenticated: () => auth().isAuthenticated,
      accessToken: () => auth().accessToken,
      setTokens: (accessToken, refreshToken, user) => auth().setTokens(accessToken, refreshToken, user),
      loginWithApple: (payload) => auth().loginWithApple(payload),
      clearError: () => auth().clearError(),
      setError: (message) => useAuthStore.setState({ error: message }),
    },
    platform: {
      isIOSLike: platformFlags.isIOSLike,
      hasSheet: HAS_WEB_AUTH_SHEET,
      nativeAppleChannel: NATIVE_APPLE_CHANNEL,
    },
    shell: {
      webAuthSupported: isWebAuthSupported,
      startWebAuth,
      appleSignInSupported: isAppleSignInSupported,
      appleSignIn,
      bringForward: bringWindowForward,
      openBrowser: openInSystemBrowser,
    },
    attempts: { begin: beginAuthAttempt, end: endAuthAttempt },
    poll: pollAttempt,
    config: PROVIDER_CONFIG,
    randomId,
    track: (event, properties) => analytics.track(event, properties),
    text: (key, params) => translate(`signin.errors.${key}`, params),
    log: { warn: (...args) => console.warn(...args), error: (...args) => console.error(...args) },
    events: window,
  };
}
