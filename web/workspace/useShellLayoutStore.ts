/** The page's shell-layout store, wired to local storage, analytics and the toast host. */
import { analytics } from '../foundation/analytics';
import { registerSessionEffects } from '../foundation/session/sessionEffects';
import { showToast } from '../foundation/toasts/showToast';
import { translate } from '../foundation/i18n/translate';
import { browserLayoutStorage } from './layout/layoutStorage';
import { recordRecentlyViewed } from './recentlyViewed';
import { createShellLayoutStore } from './shellLayoutStore';

export const LAYOUT_NOTICE_TTL_MS = 10_000;

export const useShellLayoutStore = createShellLayoutStore({
  layoutStorage: browserLayoutStorage,
  analytics,
  announceIssue: (issue) => showToast({ kind: 'warn', message: translate(`layoutSave.${issue}`), ttl: LAYOUT_NOTICE_TTL_MS }),
  recordRecentlyViewed,
  windowWidth: () => window.innerWidth,
});

// The next account starts with its own dock: drop the handle at sign-out.
registerSessionEffects({ signedOut: () => useShellLayoutStore.getState().detachDock() });
