/**
 * A thin bar pinned to the top of the window: amber while offline, green for a moment after the
 * connection returns. Only the bar itself takes pointer events.
 */
import { CircleCheck, TriangleAlert } from 'lucide-react';
import { useEffect, useState } from 'react';
import { useTranslation } from '../i18n/useTranslation';
import { useConnectivityStore } from './connectivityStore';

export const RESTORED_VISIBLE_MS = 2500;
const SLIDE_MS = 300;

type BannerMode = 'hidden' | 'offline' | 'restored';

export function ConnectivityBanner() {
  const t = useTranslation();
  const isOnline = useConnectivityStore((s) => s.isOnline);
  const wasOffline = useConnectivityStore((s) => s.wasOffline);
  const clearWasOffline = useConnectivityStore((s) => s.clearWasOffline);
  const [mode, setMode] = useState<BannerMode>(isOnline ? 'hidden' : 'offline');

  useEffect(() => {
    if (!isOnline) {
      setMode('offline');
      return;
    }
    if (!wasOffline) {
      setMode('hidden');
      return;
    }
    setMode('restored');
    const timer = setTimeout(() => {
      setMode('hidden');
      clearWasOffline();
    }, RESTORED_VISIBLE_MS);
    return () => clearTimeout(timer);
  }, [isOnline, wasOffline, clearWasOffline]);

  // While sliding out, the bar keeps its last message; the text goes once it is out of view.
  const [content, setContent] = useState<BannerMode>(mode);
  useEffect(() => {
    if (mode !== 'hidden') {
      setContent(mode);
      return;
    }
    const timer = setTimeout(() => setContent('hidden'), SLIDE_MS);
    return () => clearTimeout(timer);
  }, [mode]);

  const visible = mode !== 'hidden';
  const restored = content === 'restored';

  return (
    <div className="pointer-events-none fixed inset-x-0 top-0 z-banner flex justify-center" aria-live="polite">
      <div
        role="status"
        data-testid="connectivity-banner"
        data-state={mode}
        aria-hidden={!visible}
        style={{ transitionDuration: `${SLIDE_MS}ms` }}
        className={[
          'pointer-events-auto flex h-7 w-full items-center justify-center gap-2 border-b text-xs font-medium transition-transform ease-out',
          restored
            ? 'border-emerald-500/30 bg-emerald-950/95 text-emerald-200'
            : 'border-amber-500/30 bg-amber-950/95 text-amber-200',
          visible ? 'translate-y-0' : '-translate-y-full',
        ].join(' ')}
      >
        {content === 'offline' && (
          <>
            <TriangleAlert className="h-3.5 w-3.5 text-amber-400" aria-hidden />
            <span>{t('system.connectionInterrupted')}</span>
          </>
        )}
        {content === 'restored' && (
          <>
            <CircleCheck className="h-3.5 w-3.5 text-emerald-400" aria-hidden />
            <span>{t('system.connectionRestored')}</span>
          </>
        )}
      </div>
    </div>
  );
}
