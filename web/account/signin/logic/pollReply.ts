/** What one answer of the poll endpoint means for the attempt. */
import { displayableDetail } from '../../../foundation/api/errorDetail';
import { providerRefusalMessage } from '../../../foundation/session/authErrors';
import { asSessionData, type SessionData } from '../../../foundation/session/types';

export type PollOutcome =
  | { kind: 'pending' }
  | { kind: 'success'; session: SessionData }
  | { kind: 'failure'; status: number; error: string | null };

/** The reply's `error` when it is a sentence fit to show (never a server internal). */
function errorField(status: number, body: unknown): string | null {
  if (!body || typeof body !== 'object') return null;
  const known = providerRefusalMessage((body as { code?: unknown }).code);
  if (known) return known;
  const error = (body as { error?: unknown }).error;
  return typeof error === 'string' ? displayableDetail(status, error) : null;
}

/**
 * 204 and any success without both tokens and a user record are pending: the result is not
 * there yet. Any other status is a failure carrying the reply's `error` when it has one.
 */
export function readPollReply(status: number, body: unknown): PollOutcome {
  if (status >= 200 && status < 300) {
    const session = asSessionData(body);
    return session ? { kind: 'success', session } : { kind: 'pending' };
  }
  return { kind: 'failure', status, error: errorField(status, body) };
}
