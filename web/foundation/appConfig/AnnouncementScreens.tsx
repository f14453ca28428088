/**
 * What the application configuration asks to show: a forced update first, else the announcement
 * (full-window when "hero" or "update_required", a dialog otherwise). Loaded only when needed.
 */
import { BUILD_CONFIG } from '../config/buildConfig';
import { useTranslation } from '../i18n/useTranslation';
import { isWebUrl, openExternalUrl } from '../shell/openExternal';
import { updateOnRequest } from '../updates/updateService';
import { titleColour } from './accent';
import { isHeroAnnouncement, type Announcement } from './appConfigModel';
import { AnnouncementDialog } from './AnnouncementDialog';
import { useAnnouncementStore } from './announcementStore';
import { FullWindowNotice } from './FullWindowNotice';
import { SafeMarkdown } from './SafeMarkdown';

/** The in-place update first; otherwise the download page in the system browser. */
export async function runUpdateAction(ctaUrl: string | null): Promise<boolean> {
  if (await updateOnRequest()) return true;
  const target = isWebUrl(ctaUrl) ? ctaUrl : BUILD_CONFIG.DOWNLOAD_URL;
  return target ? openExternalUrl(target) : false;
}

function openAnnouncementLink(announcement: Announcement): Promise<boolean> {
  if (announcement.type === 'update_required' || announcement.type === 'update_available') return runUpdateAction(announcement.ctaUrl);
  return announcement.ctaUrl ? openExternalUrl(announcement.ctaUrl) : Promise.resolve(true);
}

export default function AnnouncementScreens() {
  const t = useTranslation();
  const forceUpdate = useAnnouncementStore((s) => s.forceUpdate);
  const announcement = useAnnouncementStore((s) => s.announcement);
  const dismissAnnouncement = useAnnouncementStore((s) => s.dismissAnnouncement);
  const dismissForceUpdate = useAnnouncementStore((s) => s.dismissForceUpdate);

  if (forceUpdate) {
    return (
      <FullWindowNotice
        title={forceUpdate.title}
        body={forceUpdate.body}
        illustration={forceUpdate.illustration}
        ctaLabel={forceUpdate.ctaLabel ?? t('system.update.updateNow')}
        onCta={() => runUpdateAction(forceUpdate.ctaUrl)}
        secondaryLabel={forceUpdate.secondaryLabel}
        dismissible={forceUpdate.dismissible}
        onDismiss={dismissForceUpdate}
      />
    );
  }
  if (!announcement) return null;
  if (isHeroAnnouncement(announcement)) {
    const updateScreen = announcement.type === 'update_required';
    return (
      <FullWindowNotice
        title={announcement.title}
        subtitle={announcement.subtitle}
        body={announcement.bodyMarkdown ? <SafeMarkdown text={announcement.bodyMarkdown} /> : null}
        illustration={updateScreen ? 'rocket' : 'sparkles'}
        titleColour={titleColour(announcement.type, announcement.accentColor)}
        ctaLabel={announcement.ctaLabel ?? (updateScreen ? t('system.update.updateNow') : t('system.close'))}
        onCta={async () => {
          const ok = await openAnnouncementLink(announcement);
          if (ok && !updateScreen) dismissAnnouncement();
          return ok;
        }}
        secondaryLabel={announcement.secondaryLabel}
        dismissible={announcement.dismissible}
        onDismiss={dismissAnnouncement}
      />
    );
  }
  return (
    <AnnouncementDialog
      announcement={announcement}
      onCta={() => {
        void openAnnouncementLink(announcement);
        dismissAnnouncement();
      }}
      onDismiss={dismissAnnouncement}
    />
  );
}
