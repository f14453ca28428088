import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { deferred } from '../../foundation/api/testing/fakeFetch';
import { HttpStatusError } from '../../foundation/api/directRequest';
import { resetFakeAuth, signedInAs, type FakeAuthState } from '../../account/manage/testing/fakeAuthStore';
import { reloadPage } from '../../foundation/session/pageReload';
import { AccountChip } from './AccountChip';

vi.mock('../../foundation/session/authStore', async () => (await import('../../account/manage/testing/fakeAuthStore')).fakeAuthModule);
vi.mock('../../foundation/session/pageReload', () => ({ reloadPage: vi.fn() }));

let auth: FakeAuthState;

beforeEach(() => {
  vi.mocked(reloadPage).mockClear();
  auth = resetFakeAuth(signedInAs('ada@example.com'));
  render(<AccountChip />);
});
afterEach(cleanup);

// The button's name is "Account" followed by the address it shows.
const accountButton = () => screen.getByRole('button', { name: /^Account\b/ });

// The menu opens on a press (pointer down) or from the keyboard, as a menu button does.
function openMenu() {
  fireEvent.keyDown(accountButton(), { key: 'Enter' });
}

function choose(item: 'Log Out' | 'Delete Account') {
  openMenu();
  fireEvent.click(within(screen.getByRole('menu')).getByRole('menuitem', { name: item }));
  return screen.getByRole('dialog');
}

describe('account menu', () => {
  it('shows the signed-in address and closes on Escape', () => {
    expect(screen.getByTestId('signed-in-email').textContent).toBe('ada@example.com');
    openMenu();
    expect(screen.getByRole('menu').textContent).toContain('Signed in as');
    fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' });
    expect(screen.queryByRole('menu')).toBeNull();
  });

  it('asks before logging out; Cancel keeps the session', () => {
    const dialog = choose('Log Out');
    expect(dialog.textContent).toContain("Are you sure you want to log out? You'll need to sign in again to access your account.");
    fireEvent.click(within(dialog).getByRole('button', { name: 'Cancel' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(auth.logout).not.toHaveBeenCalled();

    fireEvent.click(within(choose('Log Out')).getByRole('button', { name: 'Log Out' }));
    expect(auth.logout).toHaveBeenCalledTimes(1);
  });
});

describe('the account named at sign-up', () => {
  it.each([
    ['a name and an address', 'Ada Lovelace', ['Ada Lovelace', 'ada@example.com']],
    ['an address only', undefined, ['ada@example.com']],
    ['a blank name', '   ', ['ada@example.com']],
  ])('with %s, the menu shows who is signed in', (_case, name, shown) => {
    cleanup();
    resetFakeAuth(signedInAs('ada@example.com', name));
    render(<AccountChip />);
    openMenu();
    const header = screen.getByRole('menu').textContent ?? '';
    expect(header).toContain(`Signed in as${shown.join('')}`);
    expect(screen.queryByTestId('signed-in-name')?.textContent ?? null).toBe(shown.length === 2 ? shown[0] : null);
  });
});

describe('account deletion dialog', () => {
  it('lists what is deleted with "permanently delete" in red', () => {
    const dialog = choose('Delete Account');
    expect(dialog.textContent).toContain('This will permanently delete your account and all associated data:');
    expect(within(dialog).getByTestId('permanently-delete').className).toContain('text-red');
    for (const item of ['- Conversations & chat history', '- Portfolios & watchlists', '- Alerts & preferences', 'This action cannot be undone.']) {
      expect(dialog.textContent).toContain(item);
    }
  });

  it('deletes with a spinner and reloads the page on success', async () => {
    const answer = deferred<void>();
    auth.deleteAccount.mockReturnValueOnce(answer.promise);
    const dialog = choose('Delete Account');
    fireEvent.click(within(dialog).getByRole('button', { name: 'Delete My Account' }));
    const running = within(dialog).getByRole('button', { name: 'Deleting…' });
    expect(running).toHaveProperty('disabled', true);
    expect(within(dialog).getByRole('button', { name: 'Cancel' })).toHaveProperty('disabled', true);
    expect(reloadPage).not.toHaveBeenCalled();
    await act(async () => answer.resolve());
    expect(reloadPage).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['a plain server sentence', new HttpStatusError(403, 'Account deletion is locked while a transfer is pending', null), 'Account deletion is locked while a transfer is pending'],
    ['a server failure with internals', new HttpStatusError(500, 'Upstream exploded in /srv/app.js', null), 'Failed to delete account'],
    ['no network', new TypeError('Failed to fetch'), 'Failed to delete account'],
    ['a missing session', new Error('Not authenticated'), 'Not authenticated'],
  ])('shows the reason for %s and stays open', async (_case, failure, text) => {
    auth.deleteAccount.mockRejectedValueOnce(failure);
    const dialog = choose('Delete Account');
    await act(async () => {
      fireEvent.click(within(dialog).getByRole('button', { name: 'Delete My Account' }));
    });
    expect(within(dialog).getByRole('alert').textContent).toBe(text);
    expect(within(dialog).getByRole('button', { name: 'Delete My Account' })).toHaveProperty('disabled', false);
    expect(reloadPage).not.toHaveBeenCalled();
  });
});
