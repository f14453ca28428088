/**
 * The add-e-mail banner's state: idle → saving → saved, taken or error ("taken" and "error" allow
 * another attempt), and whether the user put it away for the life of this page.
 */
import { create } from 'zustand';
import { registerSessionEffects } from '../../foundation/session/sessionEffects';
import { isAbortError } from '../../foundation/api/errors';
import { useAuthStore } from '../../foundation/session/authStore';
import { isPlaceholderEmail } from './placeholderEmail';
import { statusOf } from './failureText';

export type AddEmailStatus = 'idle' | 'saving' | 'saved' | 'taken' | 'error';

interface AddEmailBannerState {
  status: AddEmailStatus;
  dismissed: boolean;
  /** Sends the trimmed address; ignored while saving or when it is blank. */
  save(email: string): Promise<void>;
  /** "Later" and the close button of the confirmation: hidden until the page reloads. */
  dismiss(): void;
}

export const useAddEmailBannerStore = create<AddEmailBannerState>((set, get) => ({
  status: 'idle',
  dismissed: false,

  async save(email) {
    const address = email.trim();
    if (get().status === 'saving' || address === '') return;
    set({ status: 'saving' });
    try {
      await useAuthStore.getState().addEmail(address);
      set({ status: 'saved' });
    } catch (error) {
      if (isAbortError(error)) {
        set({ status: 'idle' });
        return;
      }
      set({ status: statusOf(error) === 409 ? 'taken' : 'error' });
    }
  },

  dismiss() {
    set({ dismissed: true });
  },
}));

// A new account in this page starts with a fresh banner.
registerSessionEffects({ signedOut: () => useAddEmailBannerStore.setState({ status: 'idle', dismissed: false }) });

export interface BannerInputs {
  isAuthenticated: boolean;
  email: unknown;
  status: AddEmailStatus;
  dismissed: boolean;
}

/** Shown to a signed-in account with the placeholder address, and after saving until closed. */
export function isBannerVisible({ isAuthenticated, email, status, dismissed }: BannerInputs): boolean {
  if (dismissed || !isAuthenticated) return false;
  return status === 'saved' || status === 'saving' || isPlaceholderEmail(email);
}
