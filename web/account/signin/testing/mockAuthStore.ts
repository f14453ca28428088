/** A stand-in session store for component tests: the fields the sign-in screens read, operations as spies. */
import { vi } from 'vitest';
import { create } from 'zustand';

export function createMockAuthStore() {
  return create(() => ({
    isInitialized: true,
    isAuthenticated: false,
    isLoading: false,
    error: null as string | null,
    user: null,
    accessToken: null as string | null,
    login: vi.fn(async () => true),
    register: vi.fn(async () => true),
    forgotPassword: vi.fn(async () => true),
    setTokens: vi.fn(async () => {}),
    loginWithApple: vi.fn(async () => true),
    clearError: vi.fn(),
  }));
}
