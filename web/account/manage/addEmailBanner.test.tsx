import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { deferred } from '../../foundation/api/testing/fakeFetch';
import { HttpStatusError } from '../../foundation/api/directRequest';
import { AddEmailBanner } from './AddEmailBanner';
import { isBannerVisible, useAddEmailBannerStore } from './addEmailBannerStore';
import { resetFakeAuth, signedInAs, useFakeAuthStore } from './testing/fakeAuthStore';

vi.mock('../../foundation/session/authStore', async () => (await import('./testing/fakeAuthStore')).fakeAuthModule);

const PLACEHOLDER = 'apple-0123456789abcdef@privaterelay.invalid';

beforeEach(() => {
  useAddEmailBannerStore.setState({ status: 'idle', dismissed: false });
});
afterEach(cleanup);

function showBanner() {
  const auth = resetFakeAuth(signedInAs(PLACEHOLDER));
  render(<AddEmailBanner />);
  return auth;
}

async function submit(address: string) {
  fireEvent.change(screen.getByLabelText('Email address'), { target: { value: address } });
  await act(async () => {
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
  });
}

describe('when the banner shows', () => {
  it.each([
    ['a placeholder address', PLACEHOLDER, true, 'idle', false, true],
    ['a placeholder in other case with blanks', '  Apple-1@PrivateRelay.Invalid ', true, 'idle', false, true],
    ['a real address', 'ada@example.com', true, 'idle', false, false],
    ['a look-alike domain', 'ada@privaterelay.invalid.example.com', true, 'idle', false, false],
    ['a real address right after saving', 'ada@example.com', true, 'saved', false, true],
    ['a placeholder put away with "Later"', PLACEHOLDER, true, 'idle', true, false],
    ['a signed-out page', PLACEHOLDER, false, 'idle', false, false],
  ] as const)('%s', (_case, email, isAuthenticated, status, dismissed, visible) => {
    expect(isBannerVisible({ email, isAuthenticated, status, dismissed })).toBe(visible);
  });
});

describe('add-email banner', () => {
  it('saves the trimmed address and shows the confirmation until it is closed', async () => {
    const auth = showBanner();
    auth.addEmail.mockImplementation(async (email: string) => {
      useFakeAuthStore.setState({ user: { id: 'user-1', email } });
    });
    await submit('  ada@example.com ');
    expect(auth.addEmail).toHaveBeenCalledWith('ada@example.com');
    expect(screen.getByTestId('add-email-banner').textContent).toContain('Check your inbox to confirm your email.');
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(screen.queryByTestId('add-email-banner')).toBeNull();
  });

  it.each([
    ['an address another account owns', new HttpStatusError(409, 'Email already registered', null), 'That email already has an account. Sign in with it, then link Apple in Settings.'],
    ['a server failure', new HttpStatusError(500, 'Request failed: 500', null), "Couldn't save your email. Try again."],
    ['no network', new TypeError('Failed to fetch'), "Couldn't save your email. Try again."],
  ])('explains %s and lets the user try again', async (_case, failure, text) => {
    const auth = showBanner();
    auth.addEmail.mockRejectedValueOnce(failure);
    await submit('ada@example.com');
    expect(screen.getByRole('alert').textContent).toBe(text);
    await submit('ada@example.com');
    expect(auth.addEmail).toHaveBeenCalledTimes(2);
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.getByTestId('add-email-banner').textContent).toContain('Check your inbox');
  });

  it('ignores a blank address and a second save while the first runs', async () => {
    const auth = showBanner();
    await submit('   ');
    expect(auth.addEmail).not.toHaveBeenCalled();
    const answer = deferred<void>();
    auth.addEmail.mockReturnValueOnce(answer.promise);
    await submit('ada@example.com');
    void useAddEmailBannerStore.getState().save('ada@example.com');
    expect(auth.addEmail).toHaveBeenCalledTimes(1);
    await act(async () => answer.resolve());
    expect(useAddEmailBannerStore.getState().status).toBe('saved');
  });

  it('"Later" hides it for the rest of the page', () => {
    showBanner();
    fireEvent.click(screen.getByRole('button', { name: 'Later' }));
    expect(screen.queryByTestId('add-email-banner')).toBeNull();
    cleanup();
    render(<AddEmailBanner />);
    expect(screen.queryByTestId('add-email-banner')).toBeNull();
  });
});
