/**
 * Where the provider flows send the user and under which client ids: build settings, with the
 * reference server's development identity provider as the default.
 */
import { API_URL } from '../../foundation/config/buildConfig';

export type Provider = 'apple' | 'google';

export interface ProviderConfig {
  apiUrl: string;
  appleAuthUrl: string;
  googleAuthUrl: string;
  appleClientId: string;
  googleClientId: string;
}

type RawSettings = Partial<Record<'VASK_APPLE_AUTH_URL' | 'VASK_GOOGLE_AUTH_URL' | 'VASK_APPLE_CLIENT_ID' | 'VASK_GOOGLE_CLIENT_ID', string | undefined>>;

function setting(value: string | undefined): string | null {
  const trimmed = value?.trim();
  return trimmed ? trimmed : null;
}

export function readProviderConfig(env: RawSettings, apiUrl: string): ProviderConfig {
  return {
    apiUrl,
    appleAuthUrl: setting(env.VASK_APPLE_AUTH_URL) ?? `${apiUrl}/dev-idp/apple/auth/authorize`,
    googleAuthUrl: setting(env.VASK_GOOGLE_AUTH_URL) ?? `${apiUrl}/dev-idp/google/o/oauth2/v2/auth`,
    appleClientId: setting(env.VASK_APPLE_CLIENT_ID) ?? 'com.vask.terminal.signin',
    googleClientId: setting(env.VASK_GOOGLE_CLIENT_ID) ?? 'vask-terminal-desktop.apps.dev',
  };
}

// Vite replaces each import.meta.env.VASK_* reference at build time, so they are listed one by one.
export const PROVIDER_CONFIG: Readonly<ProviderConfig> = Object.freeze(
  readProviderConfig(
    {
      VASK_APPLE_AUTH_URL: import.meta.env.VASK_APPLE_AUTH_URL,
      VASK_GOOGLE_AUTH_URL: import.meta.env.VASK_GOOGLE_AUTH_URL,
      VASK_APPLE_CLIENT_ID: import.meta.env.VASK_APPLE_CLIENT_ID,
      VASK_GOOGLE_CLIENT_ID: import.meta.env.VASK_GOOGLE_CLIENT_ID,
    },
    API_URL,
  ),
);
