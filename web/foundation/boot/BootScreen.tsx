/**
 * Shown while a blocking start-up step runs. It says "Connecting…" while online; offline it says
 * so at once, and after the stall time it says the servers cannot be reached. Both offer a retry.
 */
import { Loader2, WifiOff, CloudOff } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import { useConnectivityStore } from '../connectivity/connectivityStore';
import { useTranslation } from '../i18n/useTranslation';
import { Button } from '../../ui/Button';

export type BootContext = 'session-restore';

const DEFAULT_STALL_MS: Record<BootContext, number> = {
  'session-restore': 12_000,
};

export interface BootScreenProps {
  context: BootContext;
  onRetry: () => void | Promise<unknown>;
  stallMs?: number;
}

export function BootScreen({ context, onRetry, stallMs }: BootScreenProps) {
  const t = useTranslation();
  const isOnline = useConnectivityStore((s) => s.isOnline);
  const [stalled, setStalled] = useState(false);
  const [retrying, setRetrying] = useState(false);
  // Bumped on every retry so the stall timer starts over.
  const [attempt, setAttempt] = useState(0);
  const stallAfter = stallMs ?? DEFAULT_STALL_MS[context];

  useEffect(() => {
    if (!isOnline) return;
    setStalled(false);
    const timer = setTimeout(() => setStalled(true), stallAfter);
    return () => clearTimeout(timer);
  }, [isOnline, attempt, stallAfter]);

  const retry = useCallback(async () => {
    setRetrying(true);
    setAttempt((n) => n + 1);
    try {
      await onRetry();
    } catch {
      /* the screen stays; the user may try again */
    } finally {
      setRetrying(false);
    }
  }, [onRetry]);

  const problem = !isOnline ? 'offline' : stalled ? 'stalled' : null;

  return (
    <div data-testid="boot-screen" data-context={context} className="flex h-full min-h-screen w-full flex-col items-center justify-center gap-6 bg-canvas px-6 text-ink">
      <div className="flex items-center gap-3">
        <div className="flex h-10 w-10 items-center justify-center rounded-xl border border-accent/30 bg-accent/10 font-mono text-lg font-bold text-accent">V</div>
        <span className="text-lg font-semibold tracking-tight">Vask Terminal</span>
      </div>
      {problem === null ? (
        <div role="status" className="flex items-center gap-2 text-sm text-muted">
          <Loader2 className="h-4 w-4 animate-spin" aria-hidden />
          <span>{t('system.connecting')}</span>
        </div>
      ) : (
        <div role="alert" className="flex max-w-sm flex-col items-center gap-4 text-center">
          {problem === 'offline' ? (
            <WifiOff className="h-6 w-6 text-amber-400" aria-hidden />
          ) : (
            <CloudOff className="h-6 w-6 text-amber-400" aria-hidden />
          )}
          <p className="text-sm leading-relaxed text-zinc-300">{problem === 'offline' ? t('system.offline') : t('system.stalled')}</p>
          <Button
            variant="bare"
            onClick={() => void retry()}
            disabled={retrying}
            className="flex items-center gap-2 rounded-lg border border-edge bg-panel px-4 py-2 text-sm font-medium hover:bg-white/5 disabled:opacity-50"
          >
            {retrying && <Loader2 className="h-3.5 w-3.5 animate-spin" aria-hidden />}
            {t('system.tryAgain')}
          </Button>
        </div>
      )}
    </div>
  );
}
