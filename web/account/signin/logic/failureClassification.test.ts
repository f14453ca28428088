import { describe, expect, it } from 'vitest';
import { classifyProviderFailure, failureMessage, isCancellation } from './failureClassification';

const withCode = (message: string, code: unknown) => Object.assign(new Error(message), { code });

describe('classifyProviderFailure', () => {
  it.each([
    ['a deep-link completion', new Error('flow_completed_by_deeplink'), null],
    ['a closed sheet', 'user_cancelled: User cancelled', ['auth_cancelled', 'dismissed']],
    ['a closed popup', new Error('popup_closed_by_user'), ['auth_cancelled', 'dismissed']],
    ['code 1001', withCode('The operation could not be completed', 1001), ['auth_cancelled', 'dismissed']],
    ['the words "error 1001"', 'AuthorizationError error 1001.', ['auth_cancelled', 'dismissed']],
    ['an abandoned browser wait', new Error('flow_not_completed'), ['auth_cancelled', 'abandoned']],
    ['a timed-out wait', new Error('Apple Sign-In failed timed out'), ['auth_cancelled', 'timeout']],
    ['an object with an identifier code', { code: 'no_anchor', error: 'No window to present auth sheet' }, ['auth_failed', 'no_anchor']],
    ['a code that is not an identifier', withCode('x', 'Bad-Code'), ['auth_failed', 'unknown']],
    ['a code longer than 40 characters', withCode('x', `a${'b'.repeat(40)}`), ['auth_failed', 'unknown']],
    ['a code of exactly 40 characters', withCode('x', `a${'b'.repeat(39)}`), ['auth_failed', `a${'b'.repeat(39)}`]],
    ['a plain string', 'auth_failed: something broke', ['auth_failed', 'unknown']],
  ] as const)('%s', (_, error, expected) => {
    const result = classifyProviderFailure(error, 'apple');
    if (expected === null) expect(result).toBeNull();
    else expect(result).toEqual({ event: expected[0], properties: { method: 'apple', reason: expected[1] } });
  });
});

describe('isCancellation', () => {
  it.each([
    ['user_cancelled: User cancelled', true],
    [new Error('The user CANCELED the request'), true],
    [{ code: 'user_cancelled' }, true],
    [{ error: 'Cancelled by user' }, true],
    ['no_anchor: No window to present auth sheet', false],
    [new Error('Apple in-app sheet: tokens missing from callback'), false],
    [null, false],
  ])('%j → %s', (error, cancelled) => {
    expect(isCancellation(error)).toBe(cancelled);
  });
});

describe('failureMessage', () => {
  it.each([
    ['text', 'text'],
    [new Error('boom'), 'boom'],
    [{ code: 'c', error: 'e', message: 'm' }, 'c e m'],
    [{ message: 'only' }, 'only'],
    [42, ''],
  ])('%j → %j', (error, text) => {
    expect(failureMessage(error)).toBe(text);
  });
});
