import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useAuthStore } from '../../session/authStore';
import MainShellScreen from './MainShellScreen';

vi.mock('../../session/authStore', async () => {
  const { create } = await import('zustand');
  return { useAuthStore: create(() => ({ user: { id: 'u', email: 'ada@example.com' }, logout: vi.fn(async () => {}) })) };
});

describe('interim main shell', () => {
  afterEach(cleanup);

  it('shows the signed-in e-mail and signs out', () => {
    render(<MainShellScreen />);
    expect(screen.getByTestId('signed-in-email').textContent).toBe('Signed in as ada@example.com');
    fireEvent.click(screen.getByRole('button', { name: /log out/i }));
    expect(useAuthStore.getState().logout).toHaveBeenCalled();
  });
});
