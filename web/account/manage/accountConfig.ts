/**
 * Addresses the account pages point at: the support mailbox (deletion requests from people who
 * cannot sign in) and the terms page. Build settings, with defaults for a development build.
 */
import { API_URL } from '../../foundation/config/buildConfig';

export const DEFAULT_SUPPORT_EMAIL = 'support@vask.example';

/** The subject of a deletion request sent by e-mail; fixed so support can filter on it. */
export const DELETION_REQUEST_SUBJECT = 'Vask Terminal account deletion request';

export interface AccountConfig {
  supportEmail: string;
  termsUrl: string;
}

type RawEnv = Partial<Record<string, string | undefined>>;

function setting(env: RawEnv, name: string): string | null {
  const value = env[name]?.trim();
  return value ? value : null;
}

// A bare address only: anything else could smuggle extra headers into the mail link.
const PLAIN_ADDRESS = /^[^\s@<>()",;:\\[\]]+@[^\s@<>()",;:\\[\]]+\.[^\s@<>()",;:\\[\]]+$/;

function isWebAddress(value: string): boolean {
  try {
    const url = new URL(value);
    return url.protocol === 'https:' || url.protocol === 'http:';
  } catch {
    return false;
  }
}

export function readAccountConfig(env: RawEnv, apiUrl: string): AccountConfig {
  const email = setting(env, 'VASK_SUPPORT_EMAIL');
  const terms = setting(env, 'VASK_TERMS_URL');
  return {
    supportEmail: email && PLAIN_ADDRESS.test(email) ? email : DEFAULT_SUPPORT_EMAIL,
    termsUrl: terms && isWebAddress(terms) ? terms : `${apiUrl}/legal/terms`,
  };
}

export const ACCOUNT_CONFIG: Readonly<AccountConfig> = Object.freeze(
  readAccountConfig({ VASK_SUPPORT_EMAIL: import.meta.env.VASK_SUPPORT_EMAIL, VASK_TERMS_URL: import.meta.env.VASK_TERMS_URL }, API_URL),
);

/** The mail link that opens a pre-addressed deletion request. */
export function deletionRequestMailto(config: AccountConfig = ACCOUNT_CONFIG): string {
  return `mailto:${config.supportEmail}?subject=${encodeURIComponent(DELETION_REQUEST_SUBJECT)}`;
}
