import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { HttpStatusError } from '../../foundation/api/directRequest';
import { deferred } from '../../foundation/api/testing/fakeFetch';
import { setLocaleOverride } from '../../foundation/i18n/localeStore';
import { DeletionPage } from './DeletionPage';
import { fakeAuthModule, resetFakeAuth, signedInAs, useFakeAuthStore, type FakeAuthState } from './testing/fakeAuthStore';

vi.mock('../../foundation/session/authStore', async () => (await import('./testing/fakeAuthStore')).fakeAuthModule);

const modalEvents: Array<{ type: string; detail: unknown }> = [];
const record = (event: Event) => modalEvents.push({ type: event.type, detail: (event as CustomEvent).detail });

beforeEach(() => {
  modalEvents.length = 0;
  window.addEventListener('open-auth-modal', record);
  window.addEventListener('close-auth-modal', record);
});
afterEach(() => {
  cleanup();
  window.removeEventListener('open-auth-modal', record);
  window.removeEventListener('close-auth-modal', record);
  setLocaleOverride('en');
});

function openPage(session: Partial<FakeAuthState>) {
  const auth = resetFakeAuth(session);
  render(<DeletionPage />);
  return auth;
}

const box = () => screen.getByTestId('deletion-action-box');
const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;

async function confirmDeletion() {
  fireEvent.click(button('Delete my account'));
  fireEvent.click(screen.getByRole('checkbox', { name: 'I understand this permanently deletes my account' }));
  await act(async () => {
    fireEvent.click(button('Permanently delete'));
  });
}

describe('deletion page while the session is unknown or absent', () => {
  it('sets the title, restores the session and says it is checking', () => {
    openPage({ isInitialized: false });
    expect(document.title).toBe('Delete your Vask Terminal account');
    expect(fakeAuthModule.startSessionRestore).toHaveBeenCalled();
    expect(box().textContent).toBe('Checking your session…');
  });

  it('signed out: opens the sign-in dialog in login mode and offers the mail request', () => {
    openPage({ isInitialized: true, isAuthenticated: false });
    fireEvent.click(button('Sign in to delete your account'));
    expect(modalEvents).toEqual([{ type: 'open-auth-modal', detail: { mode: 'login' } }]);
    const mail = screen.getByRole('link', { name: 'Email a deletion request' });
    expect(mail.getAttribute('href')).toBe('mailto:support@vask.example?subject=Vask%20Terminal%20account%20deletion%20request');
    expect(box().textContent).toContain('support@vask.example');
  });

  it('closes the sign-in dialog once the user is signed in', () => {
    openPage({ isInitialized: true });
    expect(modalEvents).toEqual([]);
    act(() => useFakeAuthStore.setState(signedInAs('ada@example.com')));
    expect(modalEvents.map((e) => e.type)).toEqual(['close-auth-modal']);
    expect(box().textContent).toContain('Signed in as ada@example.com');
  });
});

describe('deletion page signed in', () => {
  it('shows the account and never the sign-in button', () => {
    openPage(signedInAs('ada@example.com'));
    expect(screen.getByTestId('deletion-signed-in-as').textContent).toBe('ada@example.com');
    expect(screen.queryByRole('button', { name: 'Sign in to delete your account' })).toBeNull();
  });

  it('keeps "Permanently delete" disabled until the box is ticked; Cancel clears it', () => {
    const auth = openPage(signedInAs('ada@example.com'));
    fireEvent.click(button('Delete my account'));
    expect(box().textContent).toContain('Confirm permanent deletion');
    expect(button('Permanently delete').disabled).toBe(true);
    const tick = screen.getByRole('checkbox', { name: 'I understand this permanently deletes my account' });
    fireEvent.click(tick);
    expect(button('Permanently delete').disabled).toBe(false);
    fireEvent.click(button('Cancel'));
    expect(screen.queryByTestId('deletion-confirmation')).toBeNull();
    fireEvent.click(button('Delete my account'));
    expect((screen.getByRole('checkbox') as HTMLInputElement).checked).toBe(false);
    expect(auth.deleteAccount).not.toHaveBeenCalled();
  });

  it('deletes, keeping the address on screen while it runs, then shows the success box', async () => {
    const auth = openPage(signedInAs('ada@example.com'));
    const answer = deferred<void>();
    auth.deleteAccount.mockImplementationOnce(async () => {
      // The store signs out before the deletion resolves.
      useFakeAuthStore.setState({ user: null, accessToken: null, isAuthenticated: false });
      await answer.promise;
    });
    await confirmDeletion();
    expect(button('Deleting…').disabled).toBe(true);
    expect(screen.getByTestId('deletion-signed-in-as').textContent).toBe('ada@example.com');
    await act(async () => answer.resolve());
    expect(box().textContent).toContain('Your account has been deleted');
    expect(box().textContent).toContain('The Vask Terminal account is gone. Analytics removal continues in the background.');
    expect(screen.getAllByRole('link', { name: 'Back to Vask Terminal' })[0]!.getAttribute('href')).toBe('/');
    expect(screen.queryByRole('button', { name: 'Sign in to delete your account' })).toBeNull();
  });

  it.each([
    ['a plain server sentence', new HttpStatusError(403, 'Deletion is paused for this account', null), 'Deletion is paused for this account'],
    ['a server failure', new HttpStatusError(500, 'Request failed: 500', null), "Your account couldn't be deleted. Please try again, or write to support@vask.example."],
  ])('shows the reason after %s and lets the user try again', async (_case, failure, text) => {
    const auth = openPage(signedInAs('ada@example.com'));
    auth.deleteAccount.mockRejectedValueOnce(failure);
    await confirmDeletion();
    expect(screen.getByRole('alert').textContent).toBe(text);
    expect(button('Permanently delete').disabled).toBe(false);
  });
});

describe('deletion page languages', () => {
  it.each([
    ['es', 'Elimina tu cuenta de Vask Terminal'],
    ['de', 'Dein Vask Terminal-Konto löschen'],
    ['fr', 'Supprimer votre compte Vask Terminal'],
  ])('the %s button stores the override and translates the page', (code, title) => {
    openPage({ isInitialized: true });
    fireEvent.click(button(code));
    expect(localStorage.getItem('vask:locale-override')).toBe(code);
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe(title);
    expect(document.title).toBe(title);
    expect(button(code).getAttribute('aria-pressed')).toBe('true');
  });
});
