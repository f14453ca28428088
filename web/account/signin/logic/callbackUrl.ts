/** The callback URL the web-authentication sheet hands back, checked against the attempt that opened it. */
import { readAuthCallback } from '../../../foundation/deepLinks/routes';
import { isUserRecord, type SessionData } from '../../../foundation/session/types';

/**
 * The session carried by the URL, or null when the URL does not parse, lacks a token or the user
 * record, or was made for another attempt than `attemptHash`.
 */
export function sessionFromCallbackUrl(text: string, attemptHash: string): SessionData | null {
  let url: URL;
  try {
    url = new URL(text);
  } catch {
    return null;
  }
  const callback = readAuthCallback(url);
  if (callback.kind !== 'complete' || callback.attempt !== attemptHash || !isUserRecord(callback.user)) return null;
  return { accessToken: callback.accessToken, refreshToken: callback.refreshToken, user: callback.user };
}
