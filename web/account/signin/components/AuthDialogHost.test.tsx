import { act, cleanup, configure, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { analytics } from '../../../foundation/analytics';
import { AUTH_SUCCEEDED_EVENT } from '../../../foundation/api/authEvents';
import { closeAuthModal, OPEN_AUTH_MODAL_EVENT } from '../dialogEvents';
import { AuthDialogHost } from './AuthDialogHost';

vi.mock('../../../foundation/session/authStore', async () => {
  const { createMockAuthStore } = await import('../testing/mockAuthStore');
  return { useAuthStore: createMockAuthStore() };
});
vi.mock('../../../foundation/analytics', () => ({ analytics: { track: vi.fn() } }));

// The dialog's code loads on first open; that first import can be slow on a busy machine.
configure({ asyncUtilTimeout: 15000 });

const open = (detail?: unknown) => act(() => void window.dispatchEvent(new CustomEvent(OPEN_AUTH_MODAL_EVENT, { detail })));

afterEach(() => {
  cleanup();
  vi.clearAllMocks();
});

describe('sign-in dialog', { timeout: 20000 }, () => {
  it.each([
    [{ mode: 'login' }, 'login', 'Sign in to Vask'],
    [{ mode: 'register' }, 'register', 'Create your account'],
    [{ mode: 'something' }, 'register', 'Create your account'],
    [undefined, 'register', 'Create your account'],
  ])('detail %j opens the %s form', async (detail, mode, title) => {
    render(<AuthDialogHost />);
    expect(screen.queryByRole('dialog')).toBeNull();
    open(detail);
    const dialog = await screen.findByRole('dialog');
    expect(dialog.dataset.mode).toBe(mode);
    expect(screen.getByRole('heading', { name: title })).toBeTruthy();
    expect(screen.getByTestId('provider-apple')).toBeTruthy();
    expect(analytics.track).toHaveBeenCalledWith('auth_modal_shown', { mode });
  });

  it('the compact login form is open at once and has no password-reset link', async () => {
    render(<AuthDialogHost />);
    open({ mode: 'login' });
    await screen.findByRole('dialog');
    expect(screen.getByLabelText('Email')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Forgot password?' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Create one' }));
    expect(screen.getByRole('dialog').dataset.mode).toBe('register');
    expect(screen.getByLabelText('Confirm password')).toBeTruthy();
  });

  it.each([
    ['"close-auth-modal"', () => act(() => closeAuthModal())],
    ['a successful sign-in', () => act(() => void window.dispatchEvent(new Event(AUTH_SUCCEEDED_EVENT)))],
    ['the Close button', () => fireEvent.click(screen.getByRole('button', { name: 'Close' }))],
    // A key press goes to the focused element (inside the dialog), not to the window.
    ['Escape', () => fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' })],
  ])('closes on %s', async (_, close) => {
    render(<AuthDialogHost />);
    open();
    await screen.findByRole('dialog');
    close();
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
