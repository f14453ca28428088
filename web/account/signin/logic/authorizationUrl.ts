/** The `state` sent to a provider, its authorization URL and the poll URL of an attempt. */
import type { Provider, ProviderConfig } from '../providerConfig';
import { CALLBACK_URL } from './flowConstants';

export type PlatformHint = 'desktop' | 'ipad';

export function platformHint(isIOSLike: boolean): PlatformHint {
  return isIOSLike ? 'ipad' : 'desktop';
}

/** Three fields joined by "|": the attempt hash, the platform hint and the callback URL. */
export function buildState(attemptHash: string, hint: PlatformHint): string {
  return `${attemptHash}|${hint}|${CALLBACK_URL}`;
}

function withQuery(base: string, params: ReadonlyArray<readonly [string, string]>): string {
  const query = params.map(([name, value]) => `${encodeURIComponent(name)}=${encodeURIComponent(value)}`).join('&');
  return `${base}${base.includes('?') ? '&' : '?'}${query}`;
}

/**
 * `nonce` is the attempt hash: the provider signs it into the ID token, and the server settles an
 * attempt only with a token that carries that attempt's hash.
 */
export function buildAuthorizationUrl(
  provider: Provider,
  config: ProviderConfig,
  state: string,
  nonce: string,
): string {
  if (provider === 'apple') {
    return withQuery(config.appleAuthUrl, [
      ['client_id', config.appleClientId],
      ['redirect_uri', `${config.apiUrl}/auth/apple/callback`],
      ['response_type', 'code id_token'],
      ['scope', 'name email'],
      ['response_mode', 'form_post'],
      ['state', state],
      ['nonce', nonce],
    ]);
  }
  return withQuery(config.googleAuthUrl, [
    ['client_id', config.googleClientId],
    ['redirect_uri', `${config.apiUrl}/auth/google/callback`],
    ['response_type', 'code'],
    ['scope', 'openid email profile'],
    ['state', state],
    ['prompt', 'select_account'],
    ['access_type', 'offline'],
    ['nonce', nonce],
  ]);
}

export function buildPollUrl(apiUrl: string, provider: Provider, verifier: string): string {
  return `${apiUrl}/auth/${provider}/poll?session=${encodeURIComponent(verifier)}`;
}
