/** Pure readings and changes of the session state, shared by the session store's parts. */
import type { AuthState } from './authStore';
import type { SessionData } from './types';

/** True when exactly this session (same tokens, same user id and role) is already held. */
export function holdsSession(current: AuthState, session: SessionData): boolean {
  return (
    current.isAuthenticated &&
    current.accessToken === session.accessToken &&
    current.refreshToken === session.refreshToken &&
    current.user?.id === session.user.id &&
    current.user?.role === session.user.role
  );
}
