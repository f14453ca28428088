import { describe, expect, it } from 'vitest';
import { runSessionEffect } from '../../foundation/session/sessionEffects';
import { useAddEmailBannerStore } from './addEmailBannerStore';

describe('the add-e-mail banner across accounts', () => {
  it('starts fresh for the next account after a sign-out', () => {
    useAddEmailBannerStore.setState({ status: 'saved', dismissed: true });
    runSessionEffect('signedOut');
    expect(useAddEmailBannerStore.getState()).toMatchObject({ status: 'idle', dismissed: false });
  });
});
