/** Messages between the application's windows on the channel "vask:auth-session". */
import { asSessionData, type SessionData } from './types';

export const SESSION_CHANNEL_NAME = 'vask:auth-session';

export type SessionMessage =
  | { type: 'session-request'; requestId: string }
  | ({ type: 'session-response'; requestId: string } & SessionData)
  | ({ type: 'session-updated' } & SessionData)
  | { type: 'session-token-rotated'; userId: string; accessToken: string; refreshToken: string }
  | { type: 'session-cleared' };

function nonEmpty(value: unknown): value is string {
  return typeof value === 'string' && value !== '';
}

/** A received message checked field by field, or null when it is not one of ours. */
export function parseSessionMessage(data: unknown): SessionMessage | null {
  if (!data || typeof data !== 'object') return null;
  const m = data as Record<string, unknown>;
  switch (m.type) {
    case 'session-request':
      return nonEmpty(m.requestId) ? { type: 'session-request', requestId: m.requestId } : null;
    case 'session-response': {
      const session = asSessionData(m);
      return session && nonEmpty(m.requestId) ? { type: 'session-response', requestId: m.requestId, ...session } : null;
    }
    case 'session-updated': {
      const session = asSessionData(m);
      return session ? { type: 'session-updated', ...session } : null;
    }
    case 'session-token-rotated':
      return nonEmpty(m.userId) && nonEmpty(m.accessToken) && nonEmpty(m.refreshToken)
        ? { type: 'session-token-rotated', userId: m.userId, accessToken: m.accessToken, refreshToken: m.refreshToken }
        : null;
    case 'session-cleared':
      return { type: 'session-cleared' };
    default:
      return null;
  }
}
