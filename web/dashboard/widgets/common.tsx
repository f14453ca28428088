/** Small pieces every dashboard widget uses: states, the freshness badge, change text, sparklines. */
import { useEffect, useState, type ReactNode } from 'react';
import { formatRelativeAge, formatTimeOfDay } from '../../foundation/i18n/formatters';
import { useLocaleStore } from '../../foundation/i18n/localeStore';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import type { AssetRef } from '../../market';
import { Button, cx, Spinner } from '../../ui';
import { openAsset } from '../shellLinks';
import { freshnessTone } from '../logic/bands';
import { formatPct } from '../logic/formats';
import type { LoadError } from '../store/loadError';

export { openAsset } from '../shellLinks';

export const NUM = 'font-mono tabular-nums';

export function toneClass(value: number | null | undefined): string {
  if (value === null || value === undefined || !Number.isFinite(value)) return 'text-muted';
  const rounded = Math.round(value * 100) / 100;
  return rounded > 0 ? 'text-emerald-400' : rounded < 0 ? 'text-red-400' : 'text-muted';
}

export function Pct({ value, className }: { value: number | null | undefined; className?: string }) {
  return <span className={cx(NUM, toneClass(value), className)}>{formatPct(value)}</span>;
}

export function WidgetLoading({ label }: { label?: string }) {
  const t = useTranslation();
  return (
    <div className="flex h-full items-center justify-center gap-2 p-3 text-[11px] text-muted" role="status">
      <Spinner className="h-3.5 w-3.5" />
      {label ?? t('dashboard.loading')}
    </div>
  );
}

export function WidgetEmpty({ children }: { children: ReactNode }) {
  return <div className="flex h-full items-center justify-center p-3 text-center text-[11px] text-muted">{children}</div>;
}

/** The shared error box: a 429 explains itself and refreshes on its own; anything else offers Retry. */
export function ErrorBox({ error, onRetry }: { error: LoadError; onRetry?: () => void }) {
  const t = useTranslation();
  const rateLimited = error.status === 429;
  return (
    <div role="alert" className="flex h-full flex-col items-center justify-center gap-2 p-3 text-center">
      <p className="text-[11px] text-red-300">{rateLimited ? t('dashboard.error.rateLimited') : error.message}</p>
      {!rateLimited && onRetry && (
        <Button size="sm" onClick={onRetry}>
          {t('dashboard.retry')}
        </Button>
      )}
    </div>
  );
}

/** Re-renders its caller every `ms`. */
export function useTicker(ms: number): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const id = setInterval(() => setNow(Date.now()), ms);
    return () => clearInterval(id);
  }, [ms]);
  return now;
}

const FRESHNESS_DOT = { fresh: 'bg-emerald-400', aging: 'bg-zinc-500', stale: 'bg-red-500' } as const;

export function FreshnessBadge({ at, marketOpen }: { at: number | null; marketOpen: boolean }) {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  const now = useTicker(30_000);
  if (at === null) return null;
  const tone = freshnessTone(Math.max(0, now - at));
  return (
    <div className="flex items-center gap-1.5 border-t border-edge/60 px-2 py-0.5 text-[10px] text-subtle" title={t('dashboard.updatedAgo', { age: formatRelativeAge(at, lang, now) })}>
      <span className={cx('h-1.5 w-1.5 rounded-full', FRESHNESS_DOT[tone])} aria-hidden />
      <span className={NUM}>{formatTimeOfDay(at, lang)}</span>
      {!marketOpen && <span className="ml-auto uppercase tracking-wide">{t('dashboard.marketClosed')}</span>}
    </div>
  );
}

/** A small line through finite points; nothing for fewer than two. */
export function Sparkline({ points, width = 56, height = 16, up }: { points: readonly number[]; width?: number; height?: number; up: boolean }) {
  const finite = points.filter((p) => Number.isFinite(p));
  if (finite.length < 2) return null;
  const min = Math.min(...finite);
  const max = Math.max(...finite);
  const span = max - min || 1;
  const path = finite.map((p, k) => `${(k / (finite.length - 1)) * width},${height - ((p - min) / span) * height}`).join(' ');
  return (
    <svg width={width} height={height} viewBox={`0 0 ${width} ${height}`} aria-hidden className="shrink-0 overflow-visible">
      <polyline points={path} fill="none" strokeWidth={1.25} className={up ? 'stroke-emerald-400' : 'stroke-red-400'} />
    </svg>
  );
}

/** A price row that opens its asset; keyboard-reachable. */
export function AssetRow({ asset, children, className }: { asset: AssetRef | null; children: ReactNode; className?: string }) {
  if (!asset) return <div className={cx('flex items-center gap-2 px-2 py-0.5', className)}>{children}</div>;
  return (
    <Button variant="bare" onClick={() => openAsset(asset)} className={cx('flex w-full items-center gap-2 px-2 py-0.5 text-left hover:bg-white/[0.04]', className)}>
      {children}
    </Button>
  );
}
