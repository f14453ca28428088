/**
 * The small card at the bottom-left corner while an update is on offer or being installed:
 * "New update available" with "Update now" and a close button, then a spinner with the
 * percentage and a progress bar.
 */
import { Loader2, X } from 'lucide-react';
import { useTranslation } from '../i18n/useTranslation';
import { useUpdateStore, type UpdateStore } from './updateStore';
import { Button } from '../../ui/Button';

export function UpdateBanner({ store = useUpdateStore }: { store?: UpdateStore }) {
  const t = useTranslation();
  const status = store((s) => s.status);
  const progress = store((s) => s.downloadProgress);
  const dismiss = store((s) => s.dismiss);
  const downloadAndInstall = store((s) => s.downloadAndInstall);

  if (status !== 'available' && status !== 'downloading') return null;

  return (
    <div
      role="status"
      aria-live="polite"
      data-testid="update-banner"
      data-state={status}
      className="fixed bottom-4 left-4 z-toast w-[260px] rounded-lg border border-edge bg-panel/95 p-3 text-sm text-ink shadow-xl"
    >
      {status === 'available' ? (
        <>
          <div className="flex items-start justify-between gap-2">
            <span className="font-medium">{t('updates.banner.available')}</span>
            <Button
              variant="bare"
              onClick={dismiss}
              aria-label={t('system.dismiss')}
              className="-mr-1 -mt-1 rounded p-1 text-muted hover:bg-white/5 hover:text-ink"
            >
              <X className="h-3.5 w-3.5" aria-hidden />
            </Button>
          </div>
          <Button
            variant="bare"
            onClick={() => void downloadAndInstall()}
            className="mt-2 w-full rounded-md bg-accent px-3 py-1.5 text-xs font-semibold text-canvas hover:brightness-110"
          >
            {t('updates.banner.updateNow')}
          </Button>
        </>
      ) : (
        <>
          <div className="flex items-center gap-2">
            <Loader2 className="h-4 w-4 animate-spin text-accent" aria-hidden />
            <span>{t('updates.banner.installing', { progress })}</span>
          </div>
          <div
            role="progressbar"
            aria-valuemin={0}
            aria-valuemax={100}
            aria-valuenow={progress}
            className="mt-2 h-1.5 w-full overflow-hidden rounded-full bg-edge"
          >
            <div className="h-full rounded-full bg-accent transition-[width]" style={{ width: `${progress}%` }} />
          </div>
        </>
      )}
    </div>
  );
}
