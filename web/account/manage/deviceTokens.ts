/**
 * The device's push token on the server. Registering ties the token to the signed-in account;
 * when that session ends (sign-out, another account) the token is removed with the access token
 * of the session that registered it, so the removal still carries the old account's authority.
 */
import { apiClient } from '../../foundation/api/apiClient';
import { ApiError } from '../../foundation/api/errors';
import { useAuthStore } from '../../foundation/session/authStore';
import { registerSessionEffects } from '../../foundation/session/sessionEffects';

export const DEVICE_TOKENS_PATH = '/users/me/device-tokens';
export const DESKTOP_WEB_PLATFORM = 'desktop_web';

interface Registration {
  token: string;
  userId: string;
  /** The session's access token at registration; the removal prefers the session's latest one. */
  accessToken: string;
}

let registration: Registration | null = null;
/** Advanced by every register and removal: a registration that finishes late must not win. */
let epoch = 0;
let listening = false;

function superseded(): DOMException {
  return new DOMException('Device token registration superseded', 'AbortError');
}

function reportRemovalFailure(error: unknown): void {
  const status = error instanceof ApiError ? error.status : undefined;
  console.warn('[Push] the device token could not be removed', status ?? (error instanceof Error ? error.message : error));
}

function startFollowingSession(): void {
  if (listening) return;
  listening = true;
  registerSessionEffects({
    // The outgoing token is the ending session's latest (token refreshes rotate it).
    sessionEnding: (outgoingAccessToken) => {
      const ending = registration;
      if (!ending) return;
      registration = null;
      epoch += 1;
      unregisterDeviceToken(ending.token, outgoingAccessToken || ending.accessToken).catch(reportRemovalFailure);
    },
  });
}

/** Registers the push token for the signed-in account. */
export async function registerDeviceToken(token: string): Promise<void> {
  const { user, accessToken } = useAuthStore.getState();
  if (!user || !accessToken) throw new Error('Not authenticated');
  startFollowingSession();
  epoch += 1;
  const mine = epoch;
  const stillWanted = () => {
    if (epoch !== mine) throw superseded();
  };
  await apiClient.post(DEVICE_TOKENS_PATH, { token, platform: DESKTOP_WEB_PLATFORM }, stillWanted);
  stillWanted();
  registration = { token, userId: user.id, accessToken: useAuthStore.getState().accessToken ?? accessToken };
}

/**
 * Removes a token with the given session's access token. Sent so that it survives a page unload
 * (sign-out reloads the page right after).
 */
export async function unregisterDeviceToken(token: string, accessToken: string | null): Promise<void> {
  await apiClient.withToken(DEVICE_TOKENS_PATH, accessToken, { method: 'DELETE', body: { token }, keepalive: true });
}

/** Notifications were switched off: removes the registered token, if any. */
export async function removeDeviceToken(): Promise<void> {
  const current = registration;
  registration = null;
  epoch += 1;
  if (current) await unregisterDeviceToken(current.token, current.accessToken);
}

/** The token registered for the current session, if any. */
export function registeredDeviceToken(): string | null {
  return registration?.token ?? null;
}
