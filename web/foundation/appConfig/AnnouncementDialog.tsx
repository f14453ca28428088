/** A centred announcement, accented by its type, with a markdown body and up to two buttons. */
import { X } from 'lucide-react';
import { Button, Dialog, DialogTitle, IconButton } from '../../ui';
import { useTranslation } from '../i18n/useTranslation';
import { isWebUrl } from '../shell/openExternal';
import { accentForType, titleColour } from './accent';
import type { Announcement } from './appConfigModel';
import { SafeMarkdown } from './SafeMarkdown';
import { useEscapeToDismiss } from './useDismissKeys';

export interface AnnouncementDialogProps {
  announcement: Announcement;
  onCta: () => void;
  onDismiss: () => void;
}

function AnnouncementIcon({ icon }: { icon: string }) {
  if (isWebUrl(icon)) return <img src={icon} alt="" className="h-10 w-10 rounded-lg object-cover" />;
  return (
    <span className="text-3xl leading-none" aria-hidden>
      {icon}
    </span>
  );
}

export function AnnouncementDialog({ announcement, onCta, onDismiss }: AnnouncementDialogProps) {
  const t = useTranslation();
  useEscapeToDismiss(announcement.dismissible, onDismiss);
  const accent = accentForType(announcement.type);

  return (
    <Dialog
      onClose={onDismiss}
      dismissible={announcement.dismissible}
      layer="announcement"
      backdropClassName="bg-black/60 p-6"
      data-type={announcement.type}
      className="relative w-full max-w-md overflow-hidden rounded-xl border border-edge bg-panel shadow-2xl shadow-black/60"
    >
        <div className="h-1 w-full" style={{ background: accent }} />
        {announcement.dismissible && (
          <IconButton label={t('system.close')} icon={X} onClick={onDismiss} noTitle className="absolute right-3 top-3 rounded p-1 text-muted hover:bg-white/5 hover:text-ink" />
        )}
        <div className="flex flex-col gap-4 px-6 py-6">
          <div className="flex items-start gap-3">
            {announcement.icon && <AnnouncementIcon icon={announcement.icon} />}
            <div className="space-y-1 pr-6">
              <DialogTitle className="text-lg font-semibold" style={{ color: titleColour(announcement.type, announcement.accentColor) }}>
                {announcement.title}
              </DialogTitle>
              {announcement.subtitle && <p className="text-sm text-muted">{announcement.subtitle}</p>}
            </div>
          </div>
          {announcement.bodyMarkdown && <SafeMarkdown text={announcement.bodyMarkdown} />}
          <div className="flex justify-end gap-2 pt-1">
            {announcement.secondaryLabel && (
              <Button variant="ghost" onClick={onDismiss} className="hover:bg-transparent">
                {announcement.secondaryLabel}
              </Button>
            )}
            {announcement.ctaLabel && (
              <Button variant="bare" onClick={onCta} className="rounded-lg px-4 py-2 text-sm font-semibold text-canvas hover:brightness-110" style={{ background: accent }}>
                {announcement.ctaLabel}
              </Button>
            )}
          </div>
        </div>
    </Dialog>
  );
}
