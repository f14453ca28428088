/**
 * Provider sign-in attempts of this page. Each attempt has a random verifier that never leaves
 * memory except as the poll's `session` parameter, and a hash of it that goes to the provider in
 * `state` and comes back on the callback URL. A callback is only applied when its hash names an
 * attempt that is pending here, so a link made for another attempt (or sent by someone else)
 * cannot sign this page in.
 */

export interface AuthAttempt {
  /** 32 random bytes, base64url without padding (43 characters). */
  verifier: string;
  /** SHA-256 of the verifier's ASCII bytes, 64 lowercase hex digits. */
  attemptHash: string;
}

const pending = new Set<string>();

function base64Url(bytes: Uint8Array): string {
  let binary = '';
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function hex(bytes: ArrayBuffer): string {
  return Array.from(new Uint8Array(bytes), (b) => b.toString(16).padStart(2, '0')).join('');
}

export async function hashVerifier(verifier: string): Promise<string> {
  const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(verifier));
  return hex(digest);
}

export function newVerifier(): string {
  const bytes = new Uint8Array(32);
  crypto.getRandomValues(bytes);
  return base64Url(bytes);
}

/** Starts an attempt and marks it pending. */
export async function beginAuthAttempt(): Promise<AuthAttempt> {
  const verifier = newVerifier();
  const attemptHash = await hashVerifier(verifier);
  pending.add(attemptHash);
  return { verifier, attemptHash };
}

export function isPendingAttempt(attemptHash: string | null | undefined): boolean {
  return typeof attemptHash === 'string' && pending.has(attemptHash);
}

export function endAuthAttempt(attemptHash: string | null | undefined): void {
  if (attemptHash) pending.delete(attemptHash);
}

export function endAllAuthAttempts(): void {
  pending.clear();
}
