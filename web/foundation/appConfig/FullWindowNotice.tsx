/**
 * The full-window screen for a forced update and for "hero" announcements. It covers everything;
 * Escape and clicks outside the card close it only when it is dismissible.
 */
import { Globe, Loader2, Rocket, Sparkles, Wrench, type LucideIcon } from 'lucide-react';
import { useState, type ReactNode } from 'react';
import { useTranslation } from '../i18n/useTranslation';
import type { IllustrationName } from './appConfigModel';
import { useEscapeToDismiss } from './useDismissKeys';
import { Button } from '../../ui/Button';

const ILLUSTRATIONS: Record<IllustrationName, LucideIcon> = {
  rocket: Rocket,
  wrench: Wrench,
  globe: Globe,
  sparkles: Sparkles,
};

export interface FullWindowNoticeProps {
  title: string;
  subtitle?: string | null;
  body: ReactNode;
  illustration: IllustrationName;
  titleColour?: string;
  ctaLabel: string;
  /** Resolves false when the action could not be carried out. */
  onCta: () => Promise<boolean>;
  secondaryLabel?: string | null;
  dismissible: boolean;
  onDismiss: () => void;
}

export function FullWindowNotice(props: FullWindowNoticeProps) {
  const t = useTranslation();
  const [busy, setBusy] = useState(false);
  const [failed, setFailed] = useState(false);
  useEscapeToDismiss(props.dismissible, props.onDismiss);
  const Illustration = ILLUSTRATIONS[props.illustration];

  const runCta = async () => {
    setBusy(true);
    setFailed(false);
    const ok = await props.onCta().catch(() => false);
    setBusy(false);
    if (!ok) setFailed(true);
  };

  return (
    <div
      data-testid="full-window-notice"
      className="fixed inset-0 z-notice flex items-center justify-center bg-canvas/95 p-6 backdrop-blur-sm"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget && props.dismissible) props.onDismiss();
      }}
    >
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="full-window-notice-title"
        className="flex w-full max-w-md flex-col items-center gap-5 rounded-2xl border border-edge bg-panel px-8 py-10 text-center shadow-2xl shadow-black/60"
      >
        <div className="flex h-16 w-16 items-center justify-center rounded-2xl border border-accent/30 bg-accent/10">
          <Illustration className="h-8 w-8 text-accent" aria-hidden />
        </div>
        <div className="space-y-2">
          <h1 id="full-window-notice-title" className="text-xl font-semibold tracking-tight" style={props.titleColour ? { color: props.titleColour } : undefined}>
            {props.title}
          </h1>
          {props.subtitle && <p className="text-sm text-muted">{props.subtitle}</p>}
        </div>
        <div className="text-sm leading-relaxed text-zinc-300">{props.body}</div>
        {failed && (
          <p role="alert" className="rounded-md border border-amber-500/30 bg-amber-500/10 px-3 py-2 text-xs text-amber-200">
            {t('system.update.downloadFallback')}
          </p>
        )}
        <div className="flex w-full flex-col gap-2">
          <Button
            variant="bare"
            onClick={() => void runCta()}
            disabled={busy}
            className="flex items-center justify-center gap-2 rounded-lg bg-accent px-4 py-2.5 text-sm font-semibold text-canvas hover:brightness-110 disabled:opacity-60"
          >
            {busy && <Loader2 className="h-4 w-4 animate-spin" aria-hidden />}
            {props.ctaLabel}
          </Button>
          {props.dismissible && (
            <Button variant="bare" onClick={props.onDismiss} className="rounded-lg px-4 py-2 text-sm text-muted hover:text-ink">
              {props.secondaryLabel ?? t('system.update.later')}
            </Button>
          )}
        </div>
      </div>
    </div>
  );
}
