/**
 * Accounts created through Apple sign-in without a shared address get a server-assigned
 * placeholder under a reserved domain; such an account is asked for a real address.
 */
export const PLACEHOLDER_EMAIL_DOMAIN = 'privaterelay.invalid';

export function isPlaceholderEmail(email: unknown): boolean {
  if (typeof email !== 'string') return false;
  const normalised = email.trim().toLowerCase();
  const at = normalised.lastIndexOf('@');
  return at > 0 && normalised.slice(at + 1) === PLACEHOLDER_EMAIL_DOMAIN;
}
