import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useLocaleStore } from '../i18n/localeStore';
import { UpdateBanner } from './UpdateBanner';
import { createUpdateStore, type UpdateState } from './updateStore';

function storeWith(state: Partial<UpdateState>) {
  const store = createUpdateStore({
    backend: { check: vi.fn(), downloadAndInstall: vi.fn(), restart: vi.fn() },
    inShell: () => true,
    isMicrosoftStoreBuild: () => false,
    report: vi.fn(),
  });
  store.setState(state);
  return store;
}

describe('UpdateBanner', () => {
  beforeEach(() => act(() => useLocaleStore.getState().setLocale('en')));

  it.each(['idle', 'checking', 'ready'] as const)('is not shown while %s', (status) => {
    render(<UpdateBanner store={storeWith({ status })} />);
    expect(screen.queryByTestId('update-banner')).toBeNull();
  });

  it('offers the update, and its buttons install or dismiss', () => {
    const store = storeWith({ status: 'available', availableVersion: '1.1.24' });
    const downloadAndInstall = vi.fn(async () => {});
    store.setState({ downloadAndInstall });
    render(<UpdateBanner store={store} />);
    expect(screen.getByText('New update available')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Update now' }));
    expect(downloadAndInstall).toHaveBeenCalledTimes(1);

    fireEvent.click(screen.getByRole('button', { name: 'Dismiss' }));
    expect(store.getState().status).toBe('idle');
    expect(screen.queryByTestId('update-banner')).toBeNull();
  });

  it('shows the installation with its percentage and bar', () => {
    render(<UpdateBanner store={storeWith({ status: 'downloading', downloadProgress: 42 })} />);
    expect(screen.getByText('Installing update... 42%')).toBeTruthy();
    expect(screen.getByRole('progressbar').getAttribute('aria-valuenow')).toBe('42');
  });

  it('speaks the interface language', () => {
    act(() => useLocaleStore.getState().setLocale('de'));
    render(<UpdateBanner store={storeWith({ status: 'available' })} />);
    expect(screen.getByText('Neues Update verfügbar')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Jetzt aktualisieren' })).toBeTruthy();
  });
});
