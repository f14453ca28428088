/**
 * Follows the signed-in user. Analytics reacts to a change of account (identify, opt-out
 * reconcile, attribution) and to sign-out (identity reset), not to every token rotation.
 */

export interface AnalyticsUser {
  id: string;
  role?: string;
}

export interface SessionWatchHandlers {
  onSignedIn: (user: AnalyticsUser) => void;
  onSignedOut: () => void;
}

export function watchSignedInUser(
  subscribe: (listener: () => void) => () => void,
  getUser: () => AnalyticsUser | null,
  handlers: SessionWatchHandlers,
): () => void {
  let currentId: string | null = null;
  const check = (): void => {
    const user = getUser();
    const id = user?.id ?? null;
    if (id === currentId) return;
    const hadUser = currentId !== null;
    currentId = id;
    try {
      if (user && id) handlers.onSignedIn(user);
      else if (hadUser) handlers.onSignedOut();
    } catch {
      /* analytics never breaks the session store's listeners */
    }
  };
  check();
  return subscribe(check);
}
