/** The remote application configuration: its request and a defensive reading of its answer. */

export type IllustrationName = 'rocket' | 'wrench' | 'globe' | 'sparkles';

export interface ForceUpdate {
  title: string;
  body: string;
  illustration: IllustrationName;
  ctaLabel: string | null;
  ctaUrl: string | null;
  secondaryLabel: string | null;
  dismissible: boolean;
}

export type AnnouncementType = 'announcement' | 'maintenance' | 'update_available' | 'update_required' | string;
export type DismissMode = 'every_open' | 'once_forever' | string;

export interface Announcement {
  id: string;
  type: AnnouncementType;
  presentation: string | null;
  title: string;
  subtitle: string | null;
  bodyMarkdown: string | null;
  icon: string | null;
  accentColor: string | null;
  ctaLabel: string | null;
  ctaUrl: string | null;
  secondaryLabel: string | null;
  dismissible: boolean;
  mode: DismissMode;
}

export interface AppConfig {
  versionStatus: string;
  latestVersion: string | null;
  forceUpdate: ForceUpdate | null;
  announcement: Announcement | null;
  optionsFlowEnabled: boolean;
}

export interface AppConfigQuery {
  platform: string;
  version: string;
  locale: 'en' | 'es';
}

export function appConfigLocale(languageTag: string | null | undefined): 'en' | 'es' {
  return (languageTag ?? '').toLowerCase().startsWith('es') ? 'es' : 'en';
}

export function appConfigUrl(apiUrl: string, query: AppConfigQuery): string {
  const params = new URLSearchParams({
    app: 'vask_terminal',
    platform: query.platform,
    version: query.version,
    locale: query.locale,
  });
  return `${apiUrl}/app/config?${params.toString()}`;
}

export function announcementDismissPath(id: string): string {
  return `/app/announcement/${encodeURIComponent(id)}/dismiss`;
}

function text(value: unknown): string | null {
  return typeof value === 'string' && value.trim() !== '' ? value : null;
}

function record(value: unknown): Record<string, unknown> | null {
  return value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
}

const ILLUSTRATIONS: readonly IllustrationName[] = ['rocket', 'wrench', 'globe', 'sparkles'];

function parseForceUpdate(value: unknown): ForceUpdate | null {
  const raw = record(value);
  if (!raw) return null;
  const illustration = ILLUSTRATIONS.includes(raw.illustration as IllustrationName) ? (raw.illustration as IllustrationName) : 'rocket';
  return {
    title: text(raw.title) ?? '',
    body: text(raw.body) ?? '',
    illustration,
    ctaLabel: text(raw.ctaLabel),
    ctaUrl: text(raw.ctaUrl),
    secondaryLabel: text(raw.secondaryLabel),
    dismissible: raw.dismissible === true,
  };
}

function parseAnnouncement(value: unknown): Announcement | null {
  const raw = record(value);
  if (!raw) return null;
  const id = typeof raw.id === 'number' ? String(raw.id) : text(raw.id);
  if (id === null) return null;
  return {
    id,
    type: text(raw.type) ?? 'announcement',
    presentation: text(raw.presentation),
    title: text(raw.title) ?? '',
    subtitle: text(raw.subtitle),
    bodyMarkdown: text(raw.bodyMarkdown),
    icon: text(raw.icon),
    accentColor: text(raw.accentColor),
    ctaLabel: text(raw.ctaLabel),
    ctaUrl: text(raw.ctaUrl),
    secondaryLabel: text(raw.secondaryLabel),
    dismissible: raw.dismissible !== false,
    mode: text(raw.mode) ?? 'session',
  };
}

export function parseAppConfig(json: unknown): AppConfig {
  const raw = record(json) ?? {};
  return {
    versionStatus: text(raw.versionStatus) ?? 'ok',
    latestVersion: text(raw.latestVersion),
    forceUpdate: parseForceUpdate(raw.forceUpdate),
    announcement: parseAnnouncement(raw.announcement),
    optionsFlowEnabled: raw.optionsFlowEnabled !== false,
  };
}

/** Announcements shown full-window, like a forced update. */
export function isHeroAnnouncement(announcement: Announcement): boolean {
  return announcement.presentation === 'hero' || announcement.type === 'update_required';
}
