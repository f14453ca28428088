/**
 * A stand-in for the session store in component tests: the same fields, operations as mocks.
 * Tests replace the module with `fakeAuthModule` and set the state they need.
 */
import { vi } from 'vitest';
import { create } from 'zustand';
import type { UserRecord } from '../../../foundation/session/types';

export interface FakeAuthState {
  user: UserRecord | null;
  accessToken: string | null;
  isAuthenticated: boolean;
  isInitialized: boolean;
  addEmail: ReturnType<typeof vi.fn<(email: string) => Promise<void>>>;
  deleteAccount: ReturnType<typeof vi.fn<() => Promise<void>>>;
  logout: ReturnType<typeof vi.fn<() => Promise<void>>>;
}

export const useFakeAuthStore = create<FakeAuthState>(() => initialState());

function initialState(): FakeAuthState {
  return {
    user: null,
    accessToken: null,
    isAuthenticated: false,
    isInitialized: true,
    addEmail: vi.fn(async () => {}),
    deleteAccount: vi.fn(async () => {}),
    logout: vi.fn(async () => {}),
  };
}

export function resetFakeAuth(partial: Partial<FakeAuthState> = {}): FakeAuthState {
  useFakeAuthStore.setState({ ...initialState(), ...partial }, true);
  return useFakeAuthStore.getState();
}

export function signedInAs(email: string, name?: string): Partial<FakeAuthState> {
  const user = name === undefined ? { id: 'user-1', email } : { id: 'user-1', email, name };
  return { user, accessToken: 'at-1', isAuthenticated: true, isInitialized: true };
}

export const fakeAuthModule = {
  useAuthStore: useFakeAuthStore,
  startSessionRestore: vi.fn(async () => {}),
};
