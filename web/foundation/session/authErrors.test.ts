import { describe, expect, it } from 'vitest';
import { HttpStatusError, timeoutError } from '../api/directRequest';
import { NetworkFailureError, OfflineError } from '../api/errors';
import { useLocaleStore } from '../i18n/localeStore';
import { appleSignInErrorMessage, signInErrorMessage } from './authErrors';

const UNREACHABLE = "Couldn't reach the server. Please check your connection and try again.";
const status = (code: number, message = `Request failed: ${code}`) => new HttpStatusError(code, message, null);

describe('signInErrorMessage', () => {
  it.each([
    ['401', status(401, 'Invalid credentials'), 'Invalid email or password'],
    ['409', status(409, 'Email taken'), 'Email already registered'],
    ['429', status(429), 'Too many attempts. Please try again later.'],
    ['a browser network failure', new TypeError('Failed to fetch'), UNREACHABLE],
    ['a time-out', timeoutError(), UNREACHABLE],
    ['an abort', new DOMException('The operation was aborted.', 'AbortError'), UNREACHABLE],
    ['a refusal by the shell scope', new TypeError('url not allowed on the configured scope'), UNREACHABLE],
    ['retries exhausted', new NetworkFailureError(new TypeError('Failed to fetch')), UNREACHABLE],
    ["the shell's client finding no server", new TypeError('Connection refused'), UNREACHABLE],
    ["the shell's client finding no host", new TypeError('Host 127.0.0.1 not found'), UNREACHABLE],
    ["the shell's client losing the connection", new TypeError('Connection closed'), UNREACHABLE],
    ['offline, which says something of its own', new OfflineError(), 'No internet connection. Check your network or VPN.'],
    ['a 400 with a plain sentence', status(400, 'Password must be at least 8 characters'), 'Password must be at least 8 characters'],
    ['a 400 with validator output', status(400, 'email must be an email'), 'An unexpected error occurred'],
    ['a 500 with internals', status(500, 'Upstream exploded in /srv/app.js'), 'An unexpected error occurred'],
    ['a plain error', new Error('Something odd'), 'Something odd'],
    ['an error without a message', new Error(''), 'An unexpected error occurred'],
  ])('%s', (_case, error, expected) => {
    expect(signInErrorMessage(error)).toBe(expected);
  });
});

describe('a registration the server never answered', () => {
  it.each([
    ['en', UNREACHABLE],
    ['es', 'No se pudo conectar con el servidor. Comprueba tu conexión e inténtalo de nuevo.'],
    ['de', 'Der Server ist nicht erreichbar. Bitte prüfe deine Verbindung und versuche es erneut.'],
    ['fr', 'Impossible de joindre le serveur. Vérifiez votre connexion et réessayez.'],
  ] as const)('says so in %s, never in the network stack\'s words', (language, expected) => {
    useLocaleStore.getState().setLocale(language);
    try {
      for (const transportText of ['Connection refused', 'Failed to fetch', 'Socket operation timed out']) {
        expect(signInErrorMessage(new TypeError(transportText))).toBe(expected);
      }
    } finally {
      useLocaleStore.getState().setLocale('en');
    }
  });
});

describe('appleSignInErrorMessage', () => {
  it.each([
    ['a time-out', timeoutError(), "Apple sign-in: couldn't reach the server in time. Please check your connection and try again."],
    ['a network failure', new TypeError('Failed to fetch'), "Apple sign-in: couldn't reach the server. Please check your connection and try again."],
    ['a scope refusal', new Error('permission denied: http fetch'), "Apple sign-in: couldn't reach the server. Please check your connection and try again."],
    ['a server sentence', status(401, 'Apple identity token expired'), 'Apple identity token expired'],
    ['a server failure without a usable message', status(502), 'Apple sign-in failed unexpectedly. Please try again.'],
    ['an error without a message', new Error(''), 'Apple sign-in failed unexpectedly. Please try again.'],
  ])('%s', (_case, error, expected) => {
    expect(appleSignInErrorMessage(error)).toBe(expected);
  });
});

describe('an identity whose address belongs to an unconfirmed account', () => {
  const LINK = { error: 'An account with this email already exists.', code: 'account_link_required' };
  it.each([
    ['en', 'Sign in with your password and confirm your email address'],
    ['es', 'Inicia sesión con tu contraseña y confirma tu dirección de correo'],
    ['de', 'Melde dich mit deinem Passwort an und bestätige deine E-Mail-Adresse'],
    ['fr', 'Connectez-vous avec votre mot de passe et confirmez votre adresse e-mail'],
  ] as const)('asks to sign in with the password first, in %s, from the native answer', (language, phrase) => {
    useLocaleStore.getState().setLocale(language);
    try {
      expect(appleSignInErrorMessage(new HttpStatusError(409, LINK.error, LINK))).toContain(phrase);
    } finally {
      useLocaleStore.getState().setLocale('en');
    }
  });
});
