import { describe, expect, it } from 'vitest';
import { readProviderConfig } from '../providerConfig';
import { buildAuthorizationUrl, buildPollUrl, buildState, platformHint } from './authorizationUrl';

const API = 'http://127.0.0.1:8787';
const config = readProviderConfig({}, API);
const HASH = 'ab'.repeat(32);

function query(url: string): Record<string, string> {
  return Object.fromEntries(new URL(url).searchParams);
}

describe('state', () => {
  it.each([
    [false, `${HASH}|desktop|vask://auth-callback`],
    [true, `${HASH}|ipad|vask://auth-callback`],
  ])('iOS-like %s → %s', (iosLike, state) => {
    expect(buildState(HASH, platformHint(iosLike))).toBe(state);
  });
});

describe('authorization URLs', () => {
  const state = buildState(HASH, 'desktop');

  it('Apple: the development identity provider by default, form post with a nonce', () => {
    const url = buildAuthorizationUrl('apple', config, state, 'nonce-1');
    expect(url.startsWith(`${API}/dev-idp/apple/auth/authorize?`)).toBe(true);
    expect(query(url)).toEqual({
      client_id: 'com.vask.terminal.signin',
      redirect_uri: `${API}/auth/apple/callback`,
      response_type: 'code id_token',
      scope: 'name email',
      response_mode: 'form_post',
      state,
      nonce: 'nonce-1',
    });
  });

  it('Google: account picker, offline access, the attempt hash as nonce', () => {
    const url = buildAuthorizationUrl('google', config, state, HASH);
    expect(url.startsWith(`${API}/dev-idp/google/o/oauth2/v2/auth?`)).toBe(true);
    expect(query(url)).toEqual({
      client_id: 'vask-terminal-desktop.apps.dev',
      redirect_uri: `${API}/auth/google/callback`,
      response_type: 'code',
      scope: 'openid email profile',
      state,
      prompt: 'select_account',
      access_type: 'offline',
      nonce: HASH,
    });
  });

  it('encodes every value, so "|" and spaces survive the trip', () => {
    const url = buildAuthorizationUrl('apple', config, state, 'n');
    expect(url).toContain(`state=${HASH}%7Cdesktop%7Cvask%3A%2F%2Fauth-callback`);
    expect(url).toContain('response_type=code%20id_token');
  });

  it('uses the configured endpoints and client ids', () => {
    const custom = readProviderConfig(
      {
        VASK_APPLE_AUTH_URL: 'https://appleid.example/auth/authorize',
        VASK_GOOGLE_AUTH_URL: ' https://accounts.example/o/oauth2/v2/auth?hl=en ',
        VASK_APPLE_CLIENT_ID: 'com.example.web',
        VASK_GOOGLE_CLIENT_ID: '',
      },
      API,
    );
    expect(buildAuthorizationUrl('apple', custom, state, 'n')).toMatch(/^https:\/\/appleid\.example\/auth\/authorize\?client_id=com\.example\.web&/);
    const google = buildAuthorizationUrl('google', custom, state, 'n');
    expect(google).toMatch(/^https:\/\/accounts\.example\/o\/oauth2\/v2\/auth\?hl=en&client_id=vask-terminal-desktop\.apps\.dev&/);
  });
});

describe('poll URL', () => {
  it('carries the verifier as the session', () => {
    expect(buildPollUrl(API, 'google', 'abc_DEF-123')).toBe(`${API}/auth/google/poll?session=abc_DEF-123`);
  });
});
