/**
 * What a check for updates ended in, and the toast that tells the user when they asked for it
 * themselves (the menu item): every ending gets a visible answer, never silence.
 */
import type { ToastRequest } from '../toasts/toastQueue';
import type { Translate } from '../i18n/translate';
import { isNetworkFailure } from './updateLogic';

export type CheckOutcome =
  | { kind: 'upToDate' }
  | { kind: 'available'; version: string }
  | { kind: 'failed'; message: string }
  /** A check or an installation was already under way; nothing new was started. */
  | { kind: 'busy'; installing: boolean }
  /** This build does not update itself (store builds, the browser). */
  | { kind: 'unsupported' };

/** Failures stay up longer than good news: the user may want to read the reason. */
export const FAILURE_TOAST_TTL_MS = 8000;

export function outcomeToast(outcome: CheckOutcome, t: Translate): ToastRequest {
  switch (outcome.kind) {
    case 'upToDate':
      return { kind: 'success', message: t('updates.check.upToDate') };
    case 'available':
      return { kind: 'info', message: t('updates.check.available', { version: outcome.version }) };
    case 'busy':
      return { kind: 'info', message: t(outcome.installing ? 'updates.check.installing' : 'updates.check.checking') };
    case 'unsupported':
      return { kind: 'info', message: t('updates.check.unsupported') };
    case 'failed': {
      const message = isNetworkFailure(outcome.message)
        ? t('updates.check.offline')
        : t('updates.check.failed', { reason: outcome.message.trim() || t('updates.check.unknownReason') });
      return { kind: 'error', message, ttl: FAILURE_TOAST_TTL_MS };
    }
  }
}
