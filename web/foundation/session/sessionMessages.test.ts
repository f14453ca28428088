import { describe, expect, it } from 'vitest';
import { parseSessionMessage } from './sessionMessages';

const session = { accessToken: 'a', refreshToken: 'r', user: { id: 'u1', email: 'x@y.z' } };

describe('parseSessionMessage', () => {
  it.each([
    [{ type: 'session-request', requestId: 'q1' }],
    [{ type: 'session-response', requestId: 'q1', ...session }],
    [{ type: 'session-updated', ...session }],
    [{ type: 'session-token-rotated', userId: 'u1', accessToken: 'a', refreshToken: 'r' }],
    [{ type: 'session-cleared' }],
  ])('accepts %j', (message) => {
    expect(parseSessionMessage(message)).toEqual(message);
  });

  it.each([
    ['an unknown type', { type: 'session-hijack', ...session }],
    ['a request without id', { type: 'session-request' }],
    ['an update without user', { type: 'session-updated', accessToken: 'a', refreshToken: 'r' }],
    ['an update whose user has no id', { type: 'session-updated', ...session, user: { email: 'x' } }],
    ['an update with an empty token', { type: 'session-updated', ...session, accessToken: '' }],
    ['a rotation without user id', { type: 'session-token-rotated', accessToken: 'a', refreshToken: 'r' }],
    ['not an object', 'session-cleared'],
    ['null', null],
  ])('rejects %s', (_case, message) => {
    expect(parseSessionMessage(message)).toBeNull();
  });

  it('drops fields it does not know', () => {
    expect(parseSessionMessage({ type: 'session-cleared', extra: 1 })).toEqual({ type: 'session-cleared' });
  });
});
