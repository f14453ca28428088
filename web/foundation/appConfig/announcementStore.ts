/**
 * The application configuration fetched at start (and after each sign-in): version status, a
 * forced update, an announcement and feature switches. Failures are recorded and otherwise
 * ignored; the app runs with the defaults.
 */
import { create } from 'zustand';
import { apiClient } from '../api/apiClient';
import { shellFetch } from '../api/shellFetch';
import { API_URL } from '../config/buildConfig';
import { getOrCreateDeviceId } from '../config/deviceId';
import { platformNames } from '../config/platformNames';
import { useAuthStore } from '../session/authStore';
import {
  announcementDismissPath,
  appConfigLocale,
  appConfigUrl,
  parseAppConfig,
  type Announcement,
  type ForceUpdate,
} from './appConfigModel';
import { readDismissedAnnouncements, writeDismissedAnnouncements } from './dismissedAnnouncements';
import { shellAppVersion } from './shellVersion';

export interface AnnouncementStore {
  versionStatus: string;
  latestVersion: string | null;
  forceUpdate: ForceUpdate | null;
  announcement: Announcement | null;
  optionsFlowEnabled: boolean;
  dismissedThisSession: ReadonlySet<string>;
  loading: boolean;
  fetched: boolean;
  error: string | null;
  fetchConfig: () => Promise<void>;
  dismissAnnouncement: () => void;
  /** Closes a forced update that allows it, for the rest of this page's life. */
  dismissForceUpdate: () => void;
}

let inFlight: Promise<void> | null = null;

async function requestConfig(): Promise<unknown> {
  const { accessToken, isAuthenticated } = useAuthStore.getState();
  const url = appConfigUrl(API_URL, {
    platform: platformNames.config,
    version: await shellAppVersion(),
    locale: appConfigLocale(typeof navigator === 'undefined' ? null : navigator.language),
  });
  const headers: Record<string, string> = { 'Content-Type': 'application/json' };
  if (isAuthenticated && accessToken) headers.Authorization = `Bearer ${accessToken}`;
  const deviceId = getOrCreateDeviceId();
  if (deviceId) headers['X-Device-Id'] = deviceId;
  const response = await shellFetch(url, { method: 'GET', headers });
  if (!response.ok) throw new Error(`GET /app/config: ${response.status}`);
  return response.json();
}

export const useAnnouncementStore = create<AnnouncementStore>((set, get) => ({
  versionStatus: 'ok',
  latestVersion: null,
  forceUpdate: null,
  announcement: null,
  optionsFlowEnabled: true,
  dismissedThisSession: readDismissedAnnouncements(),
  loading: false,
  fetched: false,
  error: null,

  fetchConfig: () => {
    // Concurrent callers share one request; it is not retried.
    if (inFlight) return inFlight;
    set({ loading: true });
    inFlight = requestConfig()
      .then((json) => {
        const config = parseAppConfig(json);
        const announcement =
          config.announcement && !get().dismissedThisSession.has(config.announcement.id) ? config.announcement : null;
        set({
          versionStatus: config.versionStatus,
          latestVersion: config.latestVersion,
          forceUpdate: config.forceUpdate,
          announcement,
          optionsFlowEnabled: config.optionsFlowEnabled,
          loading: false,
          fetched: true,
          error: null,
        });
      })
      .catch((err: unknown) => {
        set({ loading: false, fetched: true, error: err instanceof Error ? err.message : String(err) });
      })
      .finally(() => {
        inFlight = null;
      });
    return inFlight;
  },

  dismissAnnouncement: () => {
    const announcement = get().announcement;
    if (!announcement) return;
    if (announcement.mode === 'every_open') {
      set({ announcement: null });
      return;
    }
    const dismissed = new Set(get().dismissedThisSession);
    dismissed.add(announcement.id);
    set({ announcement: null, dismissedThisSession: dismissed });
    if (announcement.mode === 'once_forever') {
      writeDismissedAnnouncements(dismissed);
      apiClient.post(announcementDismissPath(announcement.id)).catch(() => {
        /* the local record is what keeps it hidden */
      });
    }
  },

  dismissForceUpdate: () => {
    if (get().forceUpdate?.dismissible) set({ forceUpdate: null });
  },
}));
