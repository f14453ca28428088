/** "Macro — World At A Glance": yield curve, FX, commodities, volatility, crypto and regional rows. */
import { useEffect } from 'react';
import { formatTimeOfDay } from '../../foundation/i18n/formatters';
import { useLocaleStore } from '../../foundation/i18n/localeStore';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { cx } from '../../ui';
import { basisPoints, formatPlain, macroDigits } from '../logic/formats';
import type { MacroRow } from '../readers/macro';
import { useMacroStore } from '../store/wiring';
import { ErrorBox, NUM, Pct, Sparkline, useTicker } from './common';
import { YieldCurve } from './YieldCurve';

function Tile({ title, children }: { title: string; children: React.ReactNode }) {
  return (
    <div className="flex min-w-0 flex-col rounded border border-edge/70 bg-black/20">
      <p className="border-b border-edge/50 px-2 py-0.5 text-[9px] font-semibold uppercase tracking-wider text-subtle">{title}</p>
      <div className="flex-1 overflow-hidden py-0.5">{children}</div>
    </div>
  );
}

function Rows({ rows }: { rows: readonly MacroRow[] }) {
  const t = useTranslation();
  return (
    <>
      {rows.map((row) => (
        <div key={row.symbol} className="flex items-center gap-1.5 px-2 py-px text-[11px]">
          <span className="min-w-0 flex-1 truncate text-zinc-300" title={row.label}>
            {row.label}
          </span>
          <span className={cx(NUM, 'text-right text-ink')} title={row.unit ?? undefined}>
            {formatPlain(row.price, macroDigits(row.price))}
          </span>
          {row.spark5d.length >= 2 ? (
            <Sparkline points={row.spark5d} up={row.changePct >= 0} width={40} height={12} />
          ) : (
            <span className="w-10 text-center text-[9px] text-subtle" title={t('dashboard.macro.noSparkTip')}>
              no 5d
            </span>
          )}
          <Pct value={row.changePct} className="w-12 text-right text-[10px]" />
        </div>
      ))}
    </>
  );
}

export function MacroWidget() {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  const { data, error, stale, updatedAt, refresh, startPolling } = useMacroStore();
  useEffect(() => startPolling(), [startPolling]);
  useTicker(5_000);
  if (!data && error) return <ErrorBox error={error} onRetry={() => void refresh()} />;
  if (!data) {
    return (
      <div className="grid h-full grid-cols-5 gap-1 p-1" aria-busy="true">
        {Array.from({ length: 5 }, (_, k) => (
          <span key={k} className="animate-pulse rounded bg-white/5" />
        ))}
      </div>
    );
  }
  const tenors = data.yieldCurve.tenors;
  const vol = [
    data.vol.vix && { label: 'VIX', ...data.vol.vix },
    data.vol.move && { label: 'MOVE', ...data.vol.move },
  ].filter((v): v is { label: string; price: number; changePct: number } => Boolean(v));
  return (
    <div className="flex h-full flex-col">
      {/* Never shorter than its cards: a low widget scrolls in its frame instead of drawing rows over the strip below. */}
      <div className="grid flex-1 grid-cols-[repeat(auto-fit,minmax(170px,1fr))] gap-1 p-1">
        <Tile title={t('dashboard.macro.yieldCurve')}>
          <div className="grid grid-cols-5 px-1 text-center text-[10px]">
            {tenors.map((tenor) => (
              <div key={tenor.label}>
                <div className="text-[9px] text-subtle">{tenor.label}</div>
                <div className={cx(NUM, 'text-ink')}>{tenor.yield === null ? '—' : tenor.yield.toFixed(2)}</div>
              </div>
            ))}
          </div>
          <YieldCurve rates={tenors.map((x) => x.yield)} inverted={data.yieldCurve.inverted} inset={0.06} />
          {data.yieldCurve.spread2s10s !== null && (
            <p className={cx(NUM, 'px-2 text-[10px]', data.yieldCurve.inverted ? 'text-red-400' : 'text-zinc-300')}>
              2s10s {basisPoints(data.yieldCurve.spread2s10s)}
              {data.yieldCurve.inverted && <span className="ml-1 font-semibold">INV</span>}
            </p>
          )}
        </Tile>
        <Tile title={t('dashboard.macro.fx')}>
          <Rows rows={data.fx} />
        </Tile>
        <Tile title={t('dashboard.macro.commodities')}>
          <Rows rows={data.commodities} />
        </Tile>
        <Tile title={t('dashboard.macro.volatility')}>
          {vol.map((v) => (
            <div key={v.label} className="flex items-center justify-between px-2 py-px text-[11px]">
              <span className="text-zinc-300">{v.label}</span>
              <span className={cx(NUM, 'text-ink')}>{v.price.toFixed(2)}</span>
              <Pct value={v.changePct} className="text-[10px]" />
            </div>
          ))}
        </Tile>
        <Tile title={t('dashboard.macro.crypto')}>
          <Rows rows={data.crypto} />
        </Tile>
      </div>
      {data.regional.length > 0 && (
        <div className="flex flex-wrap gap-x-4 border-t border-edge/60 px-2 py-0.5 text-[10px]">
          {data.regional.map((r) => (
            <span key={`${r.region}-${r.label}`} className="flex items-center gap-1">
              <span className="font-semibold text-subtle">{r.region}</span>
              <span className="text-zinc-300">{r.label}</span>
              <span className={cx(NUM, 'text-ink')}>
                {formatPlain(r.value)}
                {r.unit ? ` ${r.unit}` : ''}
              </span>
              <Pct value={r.changePct} />
            </span>
          ))}
        </div>
      )}
      <p className="border-t border-edge/60 px-2 py-0.5 text-[10px] text-subtle">
        {t('dashboard.updatedAt', { time: updatedAt ? formatTimeOfDay(updatedAt, lang) : '—' })}
        {stale && <span className="ml-1 text-amber-400">{t('dashboard.stale')}</span>}
      </p>
    </div>
  );
}
