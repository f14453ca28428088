import { describe, expect, it } from 'vitest';
import { sessionFromCallbackUrl } from './callbackUrl';
import { manualCompletionSchedule } from './manualCompletion';
import { readPollReply } from './pollReply';

const HASH = 'c'.repeat(64);
const user = { id: 'u1', email: 'ada@example.com', name: 'Ada' };
const callback = (extra: string) =>
  `vask://auth-callback?accessToken=acc%2B1&refreshToken=ref&user=${encodeURIComponent(JSON.stringify(user))}${extra}`;

describe('sessionFromCallbackUrl', () => {
  it('reads a callback of this attempt, percent-encoding undone', () => {
    expect(sessionFromCallbackUrl(callback(`&attempt=${HASH}`), HASH)).toEqual({ accessToken: 'acc+1', refreshToken: 'ref', user });
  });

  it.each([
    ['another attempt', callback(`&attempt=${'d'.repeat(64)}`)],
    ['no attempt', callback('')],
    ['a missing refresh token', `vask://auth-callback?accessToken=a&user=%7B%22id%22%3A%22u%22%7D&attempt=${HASH}`],
    ['a user that is not JSON', `vask://auth-callback?accessToken=a&refreshToken=r&user=%7Bx&attempt=${HASH}`],
    ['a user without an id', `vask://auth-callback?accessToken=a&refreshToken=r&user=%7B%7D&attempt=${HASH}`],
    ['text that is no URL', 'not a url'],
  ])('refuses %s', (_, url) => {
    expect(sessionFromCallbackUrl(url, HASH)).toBeNull();
  });
});

describe('readPollReply', () => {
  const session = { accessToken: 'a', refreshToken: 'r', user };
  it.each([
    ['204', 204, null, { kind: 'pending' }],
    ['200 with a session', 200, session, { kind: 'success', session }],
    ['200 with only an access token', 200, { accessToken: 'a' }, { kind: 'pending' }],
    ['200 without a user', 200, { accessToken: 'a', refreshToken: 'r' }, { kind: 'pending' }],
    ['400 with a message', 400, { error: 'The provider refused the sign-in (access_denied).' }, { kind: 'failure', status: 400, error: 'The provider refused the sign-in (access_denied).' }],
    ['400 without a message', 400, {}, { kind: 'failure', status: 400, error: null }],
    ['500 with an internal message', 500, { error: 'SqliteError at /srv/db' }, { kind: 'failure', status: 500, error: null }],
  ])('%s', (_, status, body, outcome) => {
    expect(readPollReply(status, body)).toEqual(outcome);
  });
});

describe('manual completion schedule', () => {
  it('waits floor(900 × 1.6^k) ms after each attempt but the last', () => {
    expect(manualCompletionSchedule()).toEqual([900, 1440, 2304, 3686, 5898, 9437, 15099]);
  });
});
