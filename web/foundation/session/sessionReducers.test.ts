import { describe, expect, it } from 'vitest';
import { selectSessionSummary, selectUserId } from './authSelectors';
import type { AuthState } from './authStore';
import { holdsSession } from './sessionReducers';
import type { UserRecord } from './types';

const alice = { id: 'u1', email: 'alice@example.com', name: 'Alice', role: 'USER', createdAt: '2026-01-01T00:00:00.000Z' } as UserRecord;
const held = { isAuthenticated: true, accessToken: 'a1', refreshToken: 'r1', user: alice, isInitialized: true } as AuthState;
const session = { accessToken: 'a1', refreshToken: 'r1', user: alice };

describe('holdsSession', () => {
  it('is true only for the same tokens, user id and role', () => {
    expect(holdsSession(held, session)).toBe(true);
  });

  it.each([
    ['another access token', { ...session, accessToken: 'a2' }, held],
    ['another refresh token', { ...session, refreshToken: 'r2' }, held],
    ['another user', { ...session, user: { ...alice, id: 'u2' } }, held],
    ['another role', { ...session, user: { ...alice, role: 'ADMIN' } }, held],
    ['a signed-out state with the same fields', session, { ...held, isAuthenticated: false }],
  ])('is false for %s', (_case, next, current) => {
    expect(holdsSession(current as AuthState, next as typeof session)).toBe(false);
  });
});

describe('session selectors', () => {
  it('summarise the session without any token', () => {
    const summary = selectSessionSummary(held);
    expect(summary).toEqual({ isAuthenticated: true, isInitialized: true, userId: 'u1', hasTokens: true });
    expect(JSON.stringify(summary)).not.toMatch(/a1|r1/);
    expect(selectUserId({ ...held, user: null })).toBeNull();
    expect(selectSessionSummary({ ...held, refreshToken: null }).hasTokens).toBe(false);
  });
});
