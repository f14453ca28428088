/**
 * The page-wide `analytics` object. Modules may record before start-up has wired the real
 * instance; those calls wait in a small queue and run once it is installed.
 */

import { readFlag } from '../storage/storage';
import { ANALYTICS_KEYS } from '../storage/keys';
import type { Analytics } from './analytics';

const EARLY_CALL_LIMIT = 100;

let instance: Analytics | null = null;
let early: Array<(target: Analytics) => void> = [];

function withInstance(call: (target: Analytics) => void): void {
  try {
    if (instance) call(instance);
    else if (early.length < EARLY_CALL_LIMIT) early.push(call);
  } catch {
    /* analytics never throws into a caller */
  }
}

export function installAnalytics(target: Analytics): void {
  instance = target;
  const pending = early;
  early = [];
  for (const call of pending) withInstance(call);
}

export function installedAnalytics(): Analytics | null {
  return instance;
}

export const analytics: Analytics = {
  track: (...args) => withInstance((a) => a.track(...args)),
  emit: (...args) => withInstance((a) => a.emit(...args)),
  emitReach: (...args) => withInstance((a) => a.emitReach(...args)),
  setEnabled: (...args) => withInstance((a) => a.setEnabled(...args)),
  isEnabled: () => (instance ? instance.isEnabled() : !readFlag(ANALYTICS_KEYS.optOut, 'true')),
  reconcileOptOutOnLogin: () => withInstance((a) => a.reconcileOptOutOnLogin()),
  flushSync: () => withInstance((a) => a.flushSync()),
  identify: (...args) => withInstance((a) => a.identify(...args)),
  resetIdentity: () => withInstance((a) => a.resetIdentity()),
  trackFirstChat: (...args) => withInstance((a) => a.trackFirstChat(...args)),
  screenView: (...args) => withInstance((a) => a.screenView(...args)),
  firstQuery: (...args) => withInstance((a) => a.firstQuery(...args)),
  recordAiAnalysis: (...args) => withInstance((a) => a.recordAiAnalysis(...args)),
  tourStarted: (...args) => withInstance((a) => a.tourStarted(...args)),
  tourStepShown: (...args) => withInstance((a) => a.tourStepShown(...args)),
  onboardingStart: (...args) => withInstance((a) => a.onboardingStart(...args)),
};
