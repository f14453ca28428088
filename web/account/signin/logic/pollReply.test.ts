import { describe, expect, it } from 'vitest';
import { useLocaleStore } from '../../../foundation/i18n/localeStore';
import { readPollReply } from './pollReply';

describe('a poll answer for an identity whose address belongs to an unconfirmed account', () => {
  const LINK = { error: 'An account with this email already exists.', code: 'account_link_required' };
  it.each([
    ['en', 'Sign in with your password and confirm your email address'],
    ['es', 'Inicia sesión con tu contraseña y confirma tu dirección de correo'],
    ['de', 'Melde dich mit deinem Passwort an und bestätige deine E-Mail-Adresse'],
    ['fr', 'Connectez-vous avec votre mot de passe et confirmez votre adresse e-mail'],
  ] as const)('asks to sign in with the password first, in %s', (language, phrase) => {
    useLocaleStore.getState().setLocale(language);
    try {
      const fromPoll = readPollReply(400, LINK);
      expect(fromPoll).toMatchObject({ kind: 'failure' });
      expect((fromPoll as { error: string }).error).toContain(phrase);
    } finally {
      useLocaleStore.getState().setLocale('en');
    }
  });

  it('leaves other refusals to their own sentence', () => {
    expect(readPollReply(400, { error: 'The provider refused the sign-in (access_denied).' })).toEqual({
      kind: 'failure',
      status: 400,
      error: 'The provider refused the sign-in (access_denied).',
    });
  });
});
