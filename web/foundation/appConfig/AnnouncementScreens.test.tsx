import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { registerUpdateService } from '../updates/updateService';
import { parseAppConfig } from './appConfigModel';
import AnnouncementScreens from './AnnouncementScreens';
import { useAnnouncementStore } from './announcementStore';

const openExternalUrl = vi.fn(async (_url: string) => true);
vi.mock('../shell/openExternal', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../shell/openExternal')>()),
  openExternalUrl: (url: string) => openExternalUrl(url),
}));
vi.mock('../api/apiClient', () => ({ apiClient: { post: vi.fn(() => Promise.resolve({})) } }));
vi.mock('../api/shellFetch', () => ({ shellFetch: vi.fn() }));
vi.mock('../session/authStore', () => ({ useAuthStore: { getState: () => ({ accessToken: null, isAuthenticated: false }) } }));

function showConfig(raw: unknown) {
  const config = parseAppConfig(raw);
  act(() => useAnnouncementStore.setState({ forceUpdate: config.forceUpdate, announcement: config.announcement }));
}

const forced = (dismissible: boolean) => ({
  forceUpdate: { title: 'Time to update', body: 'This version is no longer supported.', ctaUrl: 'https://example.com/download', dismissible },
});

describe('forced update screen', () => {
  beforeEach(() => {
    openExternalUrl.mockClear();
    openExternalUrl.mockResolvedValue(true);
  });
  afterEach(() => {
    cleanup();
    registerUpdateService(null);
    useAnnouncementStore.setState({ forceUpdate: null, announcement: null });
  });

  it('ignores Escape and clicks outside when it is not dismissible', () => {
    render(<AnnouncementScreens />);
    showConfig(forced(false));
    fireEvent.keyDown(window, { key: 'Escape' });
    fireEvent.mouseDown(screen.getByTestId('full-window-notice'));
    expect(screen.getByText('Time to update')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Later' })).toBeNull();
  });

  it('closes on Escape when it is dismissible', () => {
    render(<AnnouncementScreens />);
    showConfig(forced(true));
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByText('Time to update')).toBeNull();
  });

  it('installs through the updater when one is pending, without opening the browser', async () => {
    const updateOnRequest = vi.fn(async () => true);
    registerUpdateService({ checkForUpdates: async () => {}, updateOnRequest });
    render(<AnnouncementScreens />);
    showConfig(forced(false));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Update Now' })));
    expect(updateOnRequest).toHaveBeenCalled();
    expect(openExternalUrl).not.toHaveBeenCalled();
  });

  it('otherwise opens the download link, and says so when that fails too', async () => {
    render(<AnnouncementScreens />);
    showConfig(forced(false));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Update Now' })));
    expect(openExternalUrl).toHaveBeenCalledWith('https://example.com/download');
    expect(screen.queryByRole('alert')).toBeNull();
    openExternalUrl.mockResolvedValue(false);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Update Now' })));
    expect(screen.getByRole('alert').textContent).toMatch(/download the latest version/);
  });
});

describe('announcement dialog', () => {
  afterEach(() => {
    cleanup();
    useAnnouncementStore.setState({ forceUpdate: null, announcement: null });
  });

  it('opens only web links from its body', () => {
    render(<AnnouncementScreens />);
    showConfig({
      announcement: {
        id: 'n1',
        type: 'maintenance',
        title: 'Maintenance tonight',
        bodyMarkdown: 'See [status](https://status.example.com) or [this](javascript:alert(1)). <b>raw</b>',
        mode: 'session',
      },
    });
    expect(screen.getByRole('dialog').dataset.type).toBe('maintenance');
    fireEvent.click(screen.getByText('status'));
    expect(openExternalUrl).toHaveBeenCalledWith('https://status.example.com');
    expect(screen.getByText('this').closest('a')).toBeNull();
    expect(document.querySelector('b')).toBeNull();
  });

  it('the call to action opens its link and dismisses the announcement', () => {
    render(<AnnouncementScreens />);
    showConfig({ announcement: { id: 'n2', title: 'New feature', ctaLabel: 'Learn more', ctaUrl: 'https://example.com/new', mode: 'session' } });
    fireEvent.click(screen.getByRole('button', { name: 'Learn more' }));
    expect(openExternalUrl).toHaveBeenCalledWith('https://example.com/new');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(useAnnouncementStore.getState().dismissedThisSession.has('n2')).toBe(true);
  });
});
