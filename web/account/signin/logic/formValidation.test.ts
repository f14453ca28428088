import { describe, expect, it } from 'vitest';
import {
  canSubmitForgot,
  canSubmitLogin,
  canSubmitRegister,
  loginMessages,
  registerMessages,
  registrationName,
} from './formValidation';

const register = (password: string, confirm = password, email = 'ada@example.com') => ({ name: '', email, password, confirm });

describe('login form', () => {
  it.each([
    ['ada@example.com', 'pw', false, true],
    ['ada.example.com', 'pw', false, false],
    ['ada@example.com', '', false, false],
    ['ada@example.com', 'pw', true, false],
  ])('email %j, password %j, loading %s → submit %s', (email, password, loading, enabled) => {
    expect(canSubmitLogin({ email, password }, loading)).toBe(enabled);
  });

  it.each([
    ['untouched fields say nothing', { email: 'nope', password: '' }, {}, { email: null, password: null }],
    ['a touched e-mail without "@"', { email: 'nope', password: 'x' }, { email: true }, { email: 'invalidEmail', password: null }],
    ['a touched empty e-mail is not called invalid', { email: '', password: 'x' }, { email: true }, { email: null, password: null }],
    ['a touched empty password', { email: 'a@b', password: '' }, { email: true, password: true }, { email: null, password: 'passwordRequired' }],
  ])('%s', (_, fields, touched, expected) => {
    expect(loginMessages(fields, touched)).toEqual(expected);
  });
});

describe('registration form', () => {
  it.each([
    ['exactly 8 characters', register('12345678'), true],
    ['7 characters', register('1234567'), false],
    ['different confirmation', register('12345678', '12345679'), false],
    ['an e-mail without "@"', register('12345678', '12345678', 'ada'), false],
  ])('%s', (_, fields, enabled) => {
    expect(canSubmitRegister(fields, false)).toBe(enabled);
  });

  it('is disabled while the store is loading', () => {
    expect(canSubmitRegister(register('12345678'), true)).toBe(false);
  });

  it('shows each message only for a touched field', () => {
    const fields = { name: '', email: 'ada', password: 'short', confirm: 'other' };
    expect(registerMessages(fields, {})).toEqual({ email: null, password: null, confirm: null });
    expect(registerMessages(fields, { email: true, password: true, confirm: true })).toEqual({
      email: 'invalidEmail',
      password: 'passwordTooShort',
      confirm: 'passwordsDontMatch',
    });
  });

  it.each([
    ['   ', undefined],
    ['', undefined],
    ['  Ada Lovelace ', 'Ada Lovelace'],
  ])('name %j is sent as %j', (name, sent) => {
    expect(registrationName(name)).toBe(sent);
  });
});

describe('password reset form', () => {
  it.each([
    ['ada@example.com', false, true],
    ['ada', false, false],
    ['ada@example.com', true, false],
  ])('email %j, loading %s → submit %s', (email, loading, enabled) => {
    expect(canSubmitForgot(email, loading)).toBe(enabled);
  });
});
