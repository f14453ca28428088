import { act, cleanup, configure, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { API_URL } from '../foundation/config/buildConfig';
import { useAuthStore } from '../foundation/session/authStore';
import { AppGate } from './AppGate';
import { useGateStore } from '../foundation/boot/gateStore';

vi.mock('../foundation/session/authStore', async () => {
  const { create } = await import('zustand');
  const useAuthStore = create(() => ({
    isInitialized: false,
    isAuthenticated: false,
    isLoading: false,
    error: null as string | null,
    user: null as { id: string; email: string } | null,
    login: vi.fn(async () => true),
    register: vi.fn(async () => true),
    logout: vi.fn(async () => {}),
    clearError: vi.fn(),
    retrySessionRestore: vi.fn(async () => {}),
  }));
  return { useAuthStore };
});
vi.mock('../foundation/boot/bootServices', () => ({ startBootServices: vi.fn(() => () => {}) }));
// The main shell is a world of its own; the gate only has to route to it.
vi.mock('./screens', async (importOriginal) => ({
  ...(await importOriginal<typeof import('./screens')>()),
  MainShellScreen: Object.assign(() => <div data-testid="screen-main-shell" />, { preload: () => {} }),
}));

// Screens load on demand; the first import of each can be slow on a busy machine.
configure({ asyncUtilTimeout: 5000 });

type AuthPatch = Partial<ReturnType<typeof useAuthStore.getState>>;
const setAuth = (patch: AuthPatch) => act(() => useAuthStore.setState(patch as never));

function bootLines(spy: ReturnType<typeof vi.spyOn>): string[] {
  return spy.mock.calls.map((c: unknown[]) => String(c[0])).filter((line: string) => line.startsWith('[Vask:boot]'));
}

describe('AppGate', () => {
  let info: ReturnType<typeof vi.spyOn>;
  beforeEach(() => {
    info = vi.spyOn(console, 'info').mockImplementation(() => {});
    useAuthStore.setState({ isInitialized: false, isAuthenticated: false, user: null, error: null } as never);
    useGateStore.setState({ authRequest: null, tourCompleted: true });
  });
  afterEach(() => {
    cleanup();
    vi.restoreAllMocks();
  });

  it.each([
    ['the boot screen while the restore runs', { isInitialized: false }, true, 'boot-screen'],
    ['the tour when it was never completed', { isInitialized: true }, false, 'screen-tour'],
    ['the welcome screen after the tour', { isInitialized: true }, true, 'screen-welcome'],
    ['the desk step at the first sign-in', { isInitialized: true, isAuthenticated: true, user: { id: 'u', email: 'ada@example.com' } }, true, 'screen-template-pick'],
    ['the main shell when signed in after the desk step', { isInitialized: true, isAuthenticated: true, user: { id: 'u', email: 'ada@example.com' } }, true, 'screen-main-shell', '1'],
  ] as const)('shows %s', async (_label, auth, tourCompleted, testId, deskStepFlag?: string) => {
    if (deskStepFlag) localStorage.setItem('vask:onboarding-template-shown', deskStepFlag);
    useGateStore.setState({ tourCompleted });
    useAuthStore.setState(auth as never);
    render(<AppGate />);
    expect(await screen.findByTestId(testId)).toBeTruthy();
  });

  it('the desk step applies the chosen template, stores its flag and opens the main shell', async () => {
    useAuthStore.setState({ isInitialized: true, isAuthenticated: true, user: { id: 'u', email: 'ada@example.com' } } as never);
    const applied = vi.fn();
    window.addEventListener('vask:onboarding-template-applied', applied);
    render(<AppGate />);
    fireEvent.click(await screen.findByRole('radio', { name: /Crypto Trader/ }));
    fireEvent.click(screen.getByRole('button', { name: 'Continue' }));
    expect(await screen.findByTestId('screen-main-shell', {}, { timeout: 15_000 })).toBeTruthy();
    window.removeEventListener('vask:onboarding-template-applied', applied);
    expect(localStorage.getItem('vask:onboarding-template-shown')).toBe('1');
    expect(JSON.parse(localStorage.getItem('vask:dashboard-layout-v14') ?? 'null')?.lg).toHaveLength(7);
    expect(localStorage.getItem('vask:dashboard-layout-source')).toBe('template');
    expect((applied.mock.calls[0]?.[0] as CustomEvent).detail).toEqual({ templateId: 'crypto', workspaceId: null });
  }, 30_000);

  it('skipping the tour stores its flag and opens registration', async () => {
    useGateStore.setState({ tourCompleted: false });
    useAuthStore.setState({ isInitialized: true } as never);
    render(<AppGate />);
    fireEvent.click(await screen.findByRole('button', { name: 'Skip' }));
    expect(localStorage.getItem('vask-v3-tour-completed')).toBe('1');
    expect((await screen.findByTestId('screen-auth')).dataset.mode).toBe('register');
  });

  it.each([
    ['Get started', 'register', 'Create account with email', 'register'],
    ['Sign in', 'login', 'Sign in with email', 'login'],
  ] as const)('"%s" on the welcome screen opens the %s screen, whose e-mail form calls %s', async (button, mode, unfold, operation) => {
    useAuthStore.setState({ isInitialized: true } as never);
    render(<AppGate />);
    fireEvent.click(await screen.findByRole('button', { name: new RegExp(`^${button}`) }));
    expect((await screen.findByTestId('screen-auth')).dataset.mode).toBe(mode);
    fireEvent.click(screen.getByRole('button', { name: unfold }));
    fireEvent.change(screen.getByLabelText('Email'), { target: { value: ' ada@example.com ' } });
    fireEvent.change(screen.getByLabelText('Password', { exact: true }), { target: { value: 'pw-123456' } });
    if (mode === 'register') fireEvent.change(screen.getByLabelText('Confirm password'), { target: { value: 'pw-123456' } });
    await act(async () => fireEvent.submit(screen.getByTestId('screen-auth').querySelector('form')!));
    const args = operation === 'register' ? ['ada@example.com', 'pw-123456', undefined] : ['ada@example.com', 'pw-123456'];
    expect(useAuthStore.getState()[operation]).toHaveBeenCalledWith(...args);
  });

  it('the sign-in screen\'s Back returns to the welcome screen', async () => {
    useAuthStore.setState({ isInitialized: true } as never);
    render(<AppGate />);
    act(() => useGateStore.getState().requestAuth('login'));
    await screen.findByTestId('screen-auth');
    fireEvent.click(screen.getByRole('button', { name: 'Back' }));
    expect(await screen.findByTestId('screen-welcome')).toBeTruthy();
  });

  it('writes the boot line once for each change of screen', async () => {
    render(<AppGate />);
    await screen.findByTestId('boot-screen');
    setAuth({ isLoading: true });
    setAuth({ isLoading: false });
    setAuth({ isInitialized: true });
    await screen.findByTestId('screen-welcome');
    setAuth({ error: 'unrelated change' });
    act(() => useGateStore.getState().requestAuth('login'));
    await screen.findByTestId('screen-auth');
    act(() => useGateStore.getState().requestAuth('register'));
    expect(bootLines(info)).toEqual([
      `[Vask:boot] spinner:session-restore (api=${API_URL})`,
      `[Vask:boot] welcome (api=${API_URL})`,
      `[Vask:boot] auth (api=${API_URL})`,
    ]);
  });

  it('the boot screen retry runs the session restore again', async () => {
    vi.useFakeTimers();
    try {
      render(<AppGate />);
      act(() => vi.advanceTimersByTime(12_000));
      await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Try again' })));
      expect(useAuthStore.getState().retrySessionRestore).toHaveBeenCalledTimes(1);
    } finally {
      vi.useRealTimers();
    }
  });
});
