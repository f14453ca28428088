import { createHash } from 'node:crypto';
import { afterEach, describe, expect, it } from 'vitest';
import { beginAuthAttempt, endAllAuthAttempts, endAuthAttempt, hashVerifier, isPendingAttempt } from './authAttempt';

afterEach(() => endAllAuthAttempts());

describe('sign-in attempts', () => {
  it('makes a 43-character base64url verifier and its SHA-256 in lowercase hex', async () => {
    const { verifier, attemptHash } = await beginAuthAttempt();
    expect(verifier).toMatch(/^[A-Za-z0-9_-]{43}$/);
    expect(attemptHash).toBe(createHash('sha256').update(verifier, 'ascii').digest('hex'));
    expect(await hashVerifier('abc')).toBe('ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad');
  });

  it('keeps each attempt pending until it is ended', async () => {
    const first = await beginAuthAttempt();
    const second = await beginAuthAttempt();
    expect(first.verifier).not.toBe(second.verifier);
    expect(isPendingAttempt(first.attemptHash)).toBe(true);
    endAuthAttempt(first.attemptHash);
    expect(isPendingAttempt(first.attemptHash)).toBe(false);
    expect(isPendingAttempt(second.attemptHash)).toBe(true);
    endAllAuthAttempts();
    expect(isPendingAttempt(second.attemptHash)).toBe(false);
  });

  it.each([null, undefined, '', 'f'.repeat(64)])('%j is not pending', (hash) => {
    expect(isPendingAttempt(hash)).toBe(false);
  });
});
