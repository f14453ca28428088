import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useConnectivityStore } from '../connectivity/connectivityStore';
import { BootScreen } from './BootScreen';

const OFFLINE = 'No internet connection. Check your network or VPN.';
const STALLED = "Can't reach Vask's servers. Your link may be unstable, blocked, or filtered.";

describe('BootScreen', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    useConnectivityStore.setState({ isOnline: true, wasOffline: false });
  });
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
  });

  it('says "Connecting…" until the stall time, then the stalled message', () => {
    render(<BootScreen context="session-restore" onRetry={() => {}} />);
    expect(screen.getByText('Connecting…')).toBeTruthy();
    act(() => vi.advanceTimersByTime(11_999));
    expect(screen.queryByText(STALLED)).toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.getByText(STALLED)).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Try again' })).toBeTruthy();
  });

  it('shows the offline message at once', () => {
    useConnectivityStore.setState({ isOnline: false });
    render(<BootScreen context="session-restore" onRetry={() => {}} />);
    expect(screen.getByText(OFFLINE)).toBeTruthy();
    expect(screen.queryByText('Connecting…')).toBeNull();
  });

  it('restarts the stall timer when the connection returns', () => {
    useConnectivityStore.setState({ isOnline: false });
    render(<BootScreen context="session-restore" onRetry={() => {}} stallMs={1000} />);
    act(() => vi.advanceTimersByTime(5000));
    act(() => useConnectivityStore.setState({ isOnline: true }));
    expect(screen.getByText('Connecting…')).toBeTruthy();
    act(() => vi.advanceTimersByTime(1000));
    expect(screen.getByText(STALLED)).toBeTruthy();
  });

  it('disables "Try again" while the retry runs and starts the stall time over', async () => {
    let finish: () => void = () => {};
    const onRetry = vi.fn(() => new Promise<void>((resolve) => (finish = resolve)));
    render(<BootScreen context="session-restore" onRetry={onRetry} stallMs={1000} />);
    act(() => vi.advanceTimersByTime(1000));
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(onRetry).toHaveBeenCalledTimes(1);
    expect(screen.getByText('Connecting…')).toBeTruthy();
    act(() => vi.advanceTimersByTime(1000));
    const button = screen.getByRole('button', { name: 'Try again' }) as HTMLButtonElement;
    expect(button.disabled).toBe(true);
    await act(async () => finish());
    expect(button.disabled).toBe(false);
  });
});
