import { describe, expect, it } from 'vitest';
import { deletionRequestMailto, readAccountConfig } from './accountConfig';

const API = 'https://api.example.com';

describe('account addresses', () => {
  it.each([
    ['unset', {}, 'support@vask.example', `${API}/legal/terms`],
    ['set', { VASK_SUPPORT_EMAIL: ' help@corp.example ', VASK_TERMS_URL: 'https://corp.example/terms' }, 'help@corp.example', 'https://corp.example/terms'],
    // A support setting with header syntax or a terms page that is not a web address is not used.
    ['unusable', { VASK_SUPPORT_EMAIL: 'a@b.example?bcc=x@y.example', VASK_TERMS_URL: 'javascript:alert(1)' }, 'support@vask.example', `${API}/legal/terms`],
  ])('%s settings', (_case, env, supportEmail, termsUrl) => {
    expect(readAccountConfig(env, API)).toEqual({ supportEmail, termsUrl });
  });

  it('the deletion request link names only the support address and the fixed subject', () => {
    const url = new URL(deletionRequestMailto({ supportEmail: 'help@corp.example', termsUrl: '' }));
    expect(url.protocol).toBe('mailto:');
    expect(url.pathname).toBe('help@corp.example');
    expect([...url.searchParams]).toEqual([['subject', 'Vask Terminal account deletion request']]);
  });
});
