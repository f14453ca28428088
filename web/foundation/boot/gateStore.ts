/** The gate's own choices: whether sign-in was asked for, and the pre-sign-in tour flag. */
import { create } from 'zustand';
import { BOOT_KEYS, ONBOARDING_KEYS } from '../storage/keys';
import { readFlag, writeFlag } from '../storage/storage';
import type { AuthMode } from './gate';

interface GateStore {
  authRequest: AuthMode | null;
  tourCompleted: boolean;
  requestAuth: (mode: AuthMode) => void;
  cancelAuth: () => void;
  /** Finishing or skipping the tour stores the flag and continues to registration. */
  completeTour: () => void;
  /** Raised when the desk step finishes, so the gate looks at its flag again. */
  deskStepRevision: number;
  completeDeskStep: () => void;
}

export const useGateStore = create<GateStore>((set) => ({
  authRequest: null,
  tourCompleted: readFlag(BOOT_KEYS.tourCompleted, '1'),
  requestAuth: (mode) => set({ authRequest: mode }),
  cancelAuth: () => set({ authRequest: null }),
  completeTour: () => {
    writeFlag(BOOT_KEYS.tourCompleted, true, '1');
    set({ tourCompleted: true, authRequest: 'register' });
  },
  deskStepRevision: 0,
  completeDeskStep: () => {
    writeFlag(ONBOARDING_KEYS.onboardingTemplateShown, true, '1');
    set((state) => ({ deskStepRevision: state.deskStepRevision + 1 }));
  },
}));
