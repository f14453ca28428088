/**
 * The wrapper every section of the asset panel shares: its anchor, title and analysis button, and
 * the states — content with data, a shimmer while loading, "{label} unavailable" with Retry after
 * a failure or 10 seconds of loading without data.
 */
import { useEffect, useState, type ReactNode } from 'react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Button } from '../../ui';
import type { AnalysisKind } from '../logic/prompts';
import { AnalysisButton } from './AnalysisMenu';

export const SLOW_SECTION_MS = 10_000;

export function sectionAnchor(symbol: string, name: string): string {
  return `vask-section-${symbol.toUpperCase()}-${name.toLowerCase()}`;
}

export interface SectionProps {
  symbol: string;
  /** Anchor name (technicals, fundamentals, …); absent for sections without an anchor. */
  anchor?: string;
  title: string;
  subtitle?: ReactNode;
  badge?: ReactNode;
  analysis?: AnalysisKind;
  onAnalyze?: (kind: AnalysisKind) => void;
  hasData: boolean;
  loading?: boolean;
  error?: boolean;
  onRetry?: () => void;
  /** Hide the whole section when there is nothing (empty payload, not loading, no error). */
  hideWhenEmpty?: boolean;
  children?: ReactNode;
  className?: string;
}

export function Section(props: SectionProps) {
  const t = useTranslation();
  const { hasData, loading = false, error = false } = props;
  const [slow, setSlow] = useState(false);
  useEffect(() => {
    if (!loading || hasData) {
      setSlow(false);
      return;
    }
    const timer = setTimeout(() => setSlow(true), SLOW_SECTION_MS);
    return () => clearTimeout(timer);
  }, [loading, hasData]);

  const failed = !hasData && (error || (loading && slow));
  if (!hasData && !loading && !failed && props.hideWhenEmpty !== false) return null;

  return (
    <section
      id={props.anchor ? sectionAnchor(props.symbol, props.anchor) : undefined}
      tabIndex={props.anchor ? -1 : undefined}
      aria-label={props.title}
      className={`vask-asset-section rounded-md border border-edge bg-panel/60 outline-none ${props.className ?? ''}`}
    >
      <header className="flex items-center gap-2 border-b border-edge/70 px-3 py-1.5">
        <h3 className="text-[11px] font-semibold uppercase tracking-wide text-ink">{props.title}</h3>
        {props.subtitle && <span className="truncate text-[11px] text-muted">{props.subtitle}</span>}
        {props.badge}
        <span className="flex-1" />
        {props.analysis && props.onAnalyze && <AnalysisButton kind={props.analysis} symbol={props.symbol} onRun={props.onAnalyze} />}
      </header>
      <div className="px-3 py-2">
        {hasData ? (
          props.children
        ) : failed ? (
          <div className="flex items-center gap-2 text-xs text-muted" role="status">
            <span>{t('asset.unavailable', { label: props.title })}</span>
            {props.onRetry && (
              <Button variant="link" onClick={props.onRetry}>
                {t('asset.retry')}
              </Button>
            )}
          </div>
        ) : (
          <div className="space-y-1.5" aria-busy="true" aria-label={t('asset.loading')}>
            <div className="vask-shimmer h-3 w-3/4 rounded bg-white/5" />
            <div className="vask-shimmer h-3 w-1/2 rounded bg-white/5" />
            <div className="vask-shimmer h-3 w-2/3 rounded bg-white/5" />
          </div>
        )}
      </div>
    </section>
  );
}

/** A label and value in the dense two-column grids of the sections. */
export function Stat({ label, children, className }: { label: string; children: ReactNode; className?: string }) {
  return (
    <div className={`flex items-baseline justify-between gap-2 py-0.5 text-xs ${className ?? ''}`}>
      <dt className="text-muted">{label}</dt>
      <dd className="font-mono tabular-nums text-ink">{children}</dd>
    </div>
  );
}
