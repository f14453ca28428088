/** The signed-in account: its profile read again, an e-mail added, sign-out and deletion. */
import { analytics } from '../../analytics/facade';
import { captureSessionAssertion } from '../../api/sessionGeneration';
import { applySession } from '../applySession';
import { deleteMe, fetchMe, postEmail } from '../authRequests';
import { NOT_AUTHENTICATED_MESSAGE } from '../bearerRequest';
import { setState, state } from '../sessionRuntime';
import { logout, signOutLocally } from '../signOut';
import type { UserRecord } from '../types';

export interface AccountSlice {
  user: UserRecord | null;
  accessToken: string | null;
  refreshToken: string | null;
  isAuthenticated: boolean;
  refetchMe(): Promise<void>;
  logout(): Promise<void>;
  deleteAccount(): Promise<void>;
  /**
   * Adds an e-mail address to the account (one created without one). The server's answer is merged
   * into `user` and the profile read again. Fails with the server's status (409: the address
   * belongs to another account).
   */
  addEmail(email: string): Promise<void>;
}

let loggingOut: Promise<void> | null = null;

export function accountSlice(): Omit<AccountSlice, 'user' | 'accessToken' | 'refreshToken' | 'isAuthenticated'> {
  return {
    async refetchMe() {
      const { accessToken } = state();
      if (!accessToken) return;
      const assert = captureSessionAssertion();
      try {
        const user = await fetchMe(accessToken);
        assert();
        const current = state();
        if (current.accessToken && current.refreshToken) {
          await applySession({ accessToken: current.accessToken, refreshToken: current.refreshToken, user }, { continuing: true, assert });
        } else {
          setState({ user });
        }
      } catch {
        /* the profile stays as it was */
      }
    },

    logout() {
      loggingOut ??= logout().finally(() => {
        loggingOut = null;
      });
      return loggingOut;
    },

    async deleteAccount() {
      if (!state().accessToken) throw new Error(NOT_AUTHENTICATED_MESSAGE);
      // The session stays exactly as it is until the server confirms: a refused or failed deletion
      // must not cancel the account's work or sign anyone out. The sign-out below starts the new
      // generation.
      const assert = captureSessionAssertion();
      await deleteMe(assert);
      assert();
      await signOutLocally({ broadcast: true });
    },

    async addEmail(email) {
      if (!state().accessToken) throw new Error(NOT_AUTHENTICATED_MESSAGE);
      const assert = captureSessionAssertion();
      const fields = await postEmail(email, assert);
      assert();
      const current = state();
      if (current.user && (fields.id === undefined || fields.id === current.user.id)) {
        const merged = { ...current.user, ...fields, id: current.user.id };
        if (current.accessToken && current.refreshToken) {
          await applySession({ accessToken: current.accessToken, refreshToken: current.refreshToken, user: merged }, { continuing: true, assert });
        } else {
          setState({ user: merged });
        }
      }
      analytics.track('add_email_saved');
      await state().refetchMe();
    },
  };
}
