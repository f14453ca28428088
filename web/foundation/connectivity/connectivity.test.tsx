import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useLocaleStore } from '../i18n/localeStore';
import { ConnectivityBanner, RESTORED_VISIBLE_MS } from './ConnectivityBanner';
import { ONLINE_DEBOUNCE_MS, startConnectivityMonitor } from './connectivityMonitor';
import { useConnectivityStore } from './connectivityStore';

afterEach(cleanup);

const fire = (name: 'online' | 'offline') => act(() => void window.dispatchEvent(new Event(name)));

describe('connectivity monitor', () => {
  let stop: () => void;
  beforeEach(() => {
    vi.useFakeTimers();
    useConnectivityStore.setState({ isOnline: true, wasOffline: false, lastOnlineAt: null });
    stop = startConnectivityMonitor(window);
  });
  afterEach(() => {
    stop();
    vi.useRealTimers();
  });

  it('goes offline at once and back online only after the debounce', () => {
    window.dispatchEvent(new Event('offline'));
    expect(useConnectivityStore.getState().isOnline).toBe(false);
    window.dispatchEvent(new Event('online'));
    vi.advanceTimersByTime(ONLINE_DEBOUNCE_MS - 1);
    expect(useConnectivityStore.getState().isOnline).toBe(false);
    vi.advanceTimersByTime(1);
    expect(useConnectivityStore.getState()).toMatchObject({ isOnline: true, wasOffline: true });
  });

  it('stays offline when "offline" follows "online" within the debounce', () => {
    window.dispatchEvent(new Event('offline'));
    window.dispatchEvent(new Event('online'));
    vi.advanceTimersByTime(ONLINE_DEBOUNCE_MS - 100);
    window.dispatchEvent(new Event('offline'));
    vi.advanceTimersByTime(ONLINE_DEBOUNCE_MS * 3);
    expect(useConnectivityStore.getState()).toMatchObject({ isOnline: false, wasOffline: false });
  });

  it('restarts the wait on each further "online" event', () => {
    window.dispatchEvent(new Event('offline'));
    window.dispatchEvent(new Event('online'));
    vi.advanceTimersByTime(1000);
    window.dispatchEvent(new Event('online'));
    vi.advanceTimersByTime(1000);
    expect(useConnectivityStore.getState().isOnline).toBe(false);
    vi.advanceTimersByTime(ONLINE_DEBOUNCE_MS - 1000);
    expect(useConnectivityStore.getState().isOnline).toBe(true);
  });

  it('an "online" event while online records no return', () => {
    window.dispatchEvent(new Event('online'));
    vi.advanceTimersByTime(ONLINE_DEBOUNCE_MS);
    expect(useConnectivityStore.getState().wasOffline).toBe(false);
  });
});

describe('connectivity banner', () => {
  let stop: () => void;
  beforeEach(() => {
    vi.useFakeTimers();
    useConnectivityStore.setState({ isOnline: true, wasOffline: false, lastOnlineAt: null });
    stop = startConnectivityMonitor(window);
  });
  afterEach(() => {
    stop();
    vi.useRealTimers();
    act(() => useLocaleStore.getState().setLocale('en'));
  });

  it('shows "Connection interrupted", then "Connection restored" for 2500 ms, then nothing', () => {
    render(<ConnectivityBanner />);
    const banner = screen.getByTestId('connectivity-banner');
    expect(banner.dataset.state).toBe('hidden');
    fire('offline');
    expect(banner.dataset.state).toBe('offline');
    expect(banner.textContent).toBe('Connection interrupted');
    fire('online');
    act(() => vi.advanceTimersByTime(ONLINE_DEBOUNCE_MS));
    expect(banner.textContent).toBe('Connection restored');
    act(() => vi.advanceTimersByTime(RESTORED_VISIBLE_MS - 1));
    expect(banner.dataset.state).toBe('restored');
    act(() => vi.advanceTimersByTime(1));
    expect(banner.dataset.state).toBe('hidden');
    expect(useConnectivityStore.getState().wasOffline).toBe(false);
    act(() => vi.advanceTimersByTime(1000));
    expect(banner.textContent).toBe('');
  });

  it('never shows "Connection restored" for a flap shorter than the debounce', () => {
    render(<ConnectivityBanner />);
    fire('offline');
    fire('online');
    act(() => vi.advanceTimersByTime(500));
    fire('offline');
    act(() => vi.advanceTimersByTime(5000));
    expect(screen.getByTestId('connectivity-banner').textContent).toBe('Connection interrupted');
  });

  it.each([
    ['en', 'Connection interrupted', 'Connection restored'],
    ['es', 'Conexión interrumpida', 'Conexión restablecida'],
    ['de', 'Verbindung unterbrochen', 'Verbindung wiederhergestellt'],
    ['fr', 'Connexion interrompue', 'Connexion rétablie'],
  ] as const)('speaks %s', (language, interrupted, restored) => {
    act(() => useLocaleStore.getState().setLocale(language));
    render(<ConnectivityBanner />);
    fire('offline');
    expect(screen.getByTestId('connectivity-banner').textContent).toBe(interrupted);
    fire('online');
    act(() => vi.advanceTimersByTime(ONLINE_DEBOUNCE_MS));
    expect(screen.getByTestId('connectivity-banner').textContent).toBe(restored);
  });
});
