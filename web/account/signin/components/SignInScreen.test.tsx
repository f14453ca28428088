import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { analytics } from '../../../foundation/analytics';
import { useAuthStore } from '../../../foundation/session/authStore';
import { IDLE_FLOW_STATE } from '../flow/providerFlow';
import type { createMockAuthStore } from '../testing/mockAuthStore';
import { buttonPhase, isButtonDisabled } from './ProviderButtons';
import { SignInScreen } from './SignInScreen';

vi.mock('../../../foundation/session/authStore', async () => {
  const { createMockAuthStore } = await import('../testing/mockAuthStore');
  return { useAuthStore: createMockAuthStore() };
});
vi.mock('../../../foundation/analytics', () => ({ analytics: { track: vi.fn() } }));

type MockAuth = ReturnType<ReturnType<typeof createMockAuthStore>['getState']>;
const store = () => useAuthStore.getState() as unknown as MockAuth;
const tracked = () => vi.mocked(analytics.track).mock.calls;
const type = (label: string, value: string) => fireEvent.change(screen.getByLabelText(label, { exact: true }), { target: { value } });

beforeEach(() => {
  useAuthStore.setState({ isLoading: false, error: null } as never);
  vi.mocked(analytics.track).mockClear();
});
afterEach(() => {
  cleanup();
  vi.clearAllMocks();
});

describe('sign-in screen, registration', () => {
  it('keeps the e-mail form folded until asked, and reports the choice', () => {
    render(<SignInScreen mode="register" />);
    expect(screen.getByRole('heading', { name: 'Create your Vask account' })).toBeTruthy();
    expect(screen.getByTestId('provider-apple').textContent).toBe('Continue with Apple');
    expect(screen.getByTestId('provider-google').textContent).toBe('Continue with Google');
    expect(screen.queryByLabelText('Email')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Create account with email' }));
    expect(tracked()).toContainEqual(['auth_method_selected', { method: 'email', mode: 'register' }]);
    expect(screen.getByLabelText('Email')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Other sign-in options' }));
    expect(screen.queryByLabelText('Email')).toBeNull();
  });

  it('sends a name of blanks as no name, and accepts exactly 8 characters', async () => {
    render(<SignInScreen mode="register" />);
    fireEvent.click(screen.getByRole('button', { name: 'Create account with email' }));
    type('Name (optional)', '   ');
    type('Email', ' ada@example.com ');
    type('Password', '1234567');
    type('Confirm password', '1234567');
    const submit = screen.getByRole('button', { name: 'Create account' }) as HTMLButtonElement;
    expect(submit.disabled).toBe(true);
    fireEvent.blur(screen.getByLabelText('Password', { exact: true }));
    expect(screen.getByText('Password must be at least 8 characters')).toBeTruthy();
    type('Password', '12345678');
    type('Confirm password', '12345679');
    fireEvent.blur(screen.getByLabelText('Confirm password'));
    expect(screen.getByText("Passwords don't match")).toBeTruthy();
    type('Confirm password', '12345678');
    expect(submit.disabled).toBe(false);
    await act(async () => fireEvent.click(submit));
    expect(store().register).toHaveBeenCalledWith('ada@example.com', '12345678', undefined);
  });

  it('the password toggle reveals and hides what was typed', () => {
    render(<SignInScreen mode="register" />);
    fireEvent.click(screen.getByRole('button', { name: 'Create account with email' }));
    const input = screen.getByLabelText('Password', { exact: true }) as HTMLInputElement;
    expect(input.type).toBe('password');
    fireEvent.click(screen.getAllByRole('button', { name: 'Show password' })[0]!);
    expect(input.type).toBe('text');
    fireEvent.click(screen.getByRole('button', { name: 'Hide password' }));
    expect(input.type).toBe('password');
  });
});

describe('sign-in screen, modes', () => {
  it('login → forgot carries the e-mail, the reset ends in its confirmation, and back leads to login', async () => {
    const onModeChange = vi.fn();
    render(<SignInScreen mode="login" onModeChange={onModeChange} />);
    fireEvent.click(screen.getByRole('button', { name: 'Sign in with email' }));
    expect(tracked()).toContainEqual(['auth_method_selected', { method: 'email', mode: 'login' }]);
    type('Email', 'nope');
    fireEvent.blur(screen.getByLabelText('Email'));
    expect(screen.getByText('Invalid email address')).toBeTruthy();
    type('Email', 'ada@example.com');
    fireEvent.click(screen.getByRole('button', { name: 'Forgot password?' }));

    expect(screen.getByRole('heading', { name: 'Reset your password' })).toBeTruthy();
    expect((screen.getByLabelText('Email') as HTMLInputElement).value).toBe('ada@example.com');
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Send reset link' })));
    expect(store().forgotPassword).toHaveBeenCalledWith('ada@example.com');
    expect(screen.getByText('Check your email for the reset link.')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Back to sign in' }));
    expect(screen.getByRole('heading', { name: 'Welcome back' })).toBeTruthy();
    expect(tracked().filter(([event]) => event === 'auth_screen_shown')).toEqual([
      ['auth_screen_shown', { mode: 'login' }],
      ['auth_screen_shown', { mode: 'forgot' }],
      ['auth_screen_shown', { mode: 'login' }],
    ]);
    expect(onModeChange).toHaveBeenLastCalledWith('login');
  });

  it('a failed reset keeps the form and shows the store error', async () => {
    store().forgotPassword.mockImplementationOnce(async () => {
      useAuthStore.setState({ error: 'Too many attempts. Please try again later.' } as never);
      return false;
    });
    render(<SignInScreen mode="login" />);
    fireEvent.click(screen.getByRole('button', { name: 'Sign in with email' }));
    fireEvent.click(screen.getByRole('button', { name: 'Forgot password?' }));
    type('Email', 'ada@example.com');
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Send reset link' })));
    expect(screen.getByRole('alert').textContent).toBe('Too many attempts. Please try again later.');
    expect(screen.getByRole('button', { name: 'Send reset link' })).toBeTruthy();
  });

  it('login submits the trimmed e-mail; typing clears the store error', async () => {
    render(<SignInScreen mode="login" />);
    fireEvent.click(screen.getByRole('button', { name: 'Sign in with email' }));
    act(() => useAuthStore.setState({ error: 'Invalid email or password' } as never));
    expect(screen.getByRole('alert').textContent).toBe('Invalid email or password');
    type('Email', ' ada@example.com ');
    expect(store().clearError).toHaveBeenCalled();
    type('Password', 'pw');
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Sign in' })));
    expect(store().login).toHaveBeenCalledWith('ada@example.com', 'pw');
  });

  it('switches between registration and login with the footer links', () => {
    const onModeChange = vi.fn();
    render(<SignInScreen mode="register" onModeChange={onModeChange} />);
    fireEvent.click(screen.getByRole('button', { name: 'Sign in' }));
    expect(screen.getByRole('heading', { name: 'Welcome back' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Create one' }));
    expect(screen.getByRole('heading', { name: 'Create your Vask account' })).toBeTruthy();
    expect(onModeChange.mock.calls).toEqual([['login'], ['register']]);
  });

  it('shows no desktop badge in a browser', () => {
    render(<SignInScreen mode="login" />);
    expect(screen.queryByTestId('desktop-badge')).toBeNull();
  });
});

describe('provider buttons', () => {
  const pending = { ...IDLE_FLOW_STATE, pendingProvider: 'apple' as const, pendingSessionId: 'v' };
  it.each([
    ['idle', IDLE_FLOW_STATE, false, { apple: false, google: false }],
    ['store loading', IDLE_FLOW_STATE, true, { apple: true, google: true }],
    ['Apple starting', { ...IDLE_FLOW_STATE, busyProvider: 'apple' as const }, false, { apple: true, google: true }],
    ['Apple waiting for its result', pending, false, { apple: false, google: true }],
  ])('%s', (_, state, loading, disabled) => {
    expect({ apple: isButtonDisabled(state, 'apple', loading), google: isButtonDisabled(state, 'google', loading) }).toEqual(disabled);
  });

  it('the waiting button is the manual-completion button', () => {
    expect(buttonPhase(pending, 'apple')).toBe('pending');
    expect(buttonPhase({ ...pending, busyProvider: 'apple' }, 'apple')).toBe('completing');
    expect(buttonPhase(pending, 'google')).toBe('idle');
  });
});
