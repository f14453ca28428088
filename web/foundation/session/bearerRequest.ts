/**
 * Bearer requests the session store sends itself, outside the API client (the account's e-mail,
 * its deletion). An expired access token is renewed through the client's own single-flight
 * refresh and the request is sent once more; a second 401 fails like any other answer.
 */
import { HttpStatusError, requestJson, type DirectRequestOptions } from '../api/directRequest';
import type { SessionAssertion } from '../api/sessionGeneration';
import { tokenHooks } from '../api/tokenHooks';
import { refreshSession } from '../api/tokenRefresh';

export const NOT_AUTHENTICATED_MESSAGE = 'Not authenticated';

function currentAccessToken(): string {
  const token = tokenHooks().getAccessToken();
  if (!token) throw new Error(NOT_AUTHENTICATED_MESSAGE);
  return token;
}

export async function requestWithSession<T = unknown>(
  path: string,
  options: Omit<DirectRequestOptions, 'bearer'>,
  assert: SessionAssertion,
): Promise<T> {
  try {
    return await requestJson<T>(path, { ...options, bearer: currentAccessToken() });
  } catch (error) {
    if (!(error instanceof HttpStatusError && error.status === 401)) throw error;
    assert();
    if (!(await refreshSession(assert))) throw error;
  }
  assert();
  return requestJson<T>(path, { ...options, bearer: currentAccessToken() });
}
