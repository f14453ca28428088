/** A centred announcement, accented by its type, with a markdown body and up to two buttons. */
import { X } from 'lucide-react';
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
    <div
      className="fixed inset-0 z-[700] flex items-center justify-center bg-black/60 p-6"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget && announcement.dismissible) onDismiss();
      }}
    >
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="announcement-title"
        data-type={announcement.type}
        className="relative w-full max-w-md overflow-hidden rounded-xl border border-edge bg-panel shadow-2xl shadow-black/60"
      >
        <div className="h-1 w-full" style={{ background: accent }} />
        {announcement.dismissible && (
          <button
            type="button"
            onClick={onDismiss}
            aria-label={t('system.close')}
            className="absolute right-3 top-3 rounded p-1 text-muted hover:bg-white/5 hover:text-ink"
          >
            <X className="h-4 w-4" aria-hidden />
          </button>
        )}
        <div className="flex flex-col gap-4 px-6 py-6">
          <div className="flex items-start gap-3">
            {announcement.icon && <AnnouncementIcon icon={announcement.icon} />}
            <div className="space-y-1 pr-6">
              <h2 id="announcement-title" className="text-lg font-semibold" style={{ color: titleColour(announcement.type, announcement.accentColor) }}>
                {announcement.title}
              </h2>
              {announcement.subtitle && <p className="text-sm text-muted">{announcement.subtitle}</p>}
            </div>
          </div>
          {announcement.bodyMarkdown && <SafeMarkdown text={announcement.bodyMarkdown} />}
          <div className="flex justify-end gap-2 pt-1">
            {announcement.secondaryLabel && (
              <button type="button" onClick={onDismiss} className="rounded-lg px-4 py-2 text-sm text-muted hover:text-ink">
                {announcement.secondaryLabel}
              </button>
            )}
            {announcement.ctaLabel && (
              <button
                type="button"
                onClick={onCta}
                className="rounded-lg px-4 py-2 text-sm font-semibold text-canvas hover:brightness-110"
                style={{ background: accent }}
              >
                {announcement.ctaLabel}
              </button>
            )}
          </div>
        </div>
      </div>
    </div>
  );
}
