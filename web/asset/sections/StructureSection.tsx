/** Market structure: bias, breaks, swings, gaps, session levels, and the structure chart. */
import { CandlestickSeries, HistogramSeries, LineStyle, createChart, createSeriesMarkers, type UTCTimestamp } from 'lightweight-charts';
import { useEffect, useRef } from 'react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { useLocaleStore } from '../../foundation/i18n/localeStore';
import type { Bar } from '../logic/bars';
import { biasReason, breakMarkers, sinceFirstBar, structureLines, type MarketStructure } from '../logic/structure';
import { DOWN, UP, chartOptions } from '../ui/chartTheme';
import { formatFixed, shortDate } from '../ui/format';
import { Section } from '../ui/Section';
import type { SectionCommon } from './common';

const BIAS_TONE = { bullish: 'bg-emerald-500/15 text-emerald-300', bearish: 'bg-red-500/15 text-red-300', neutral: 'bg-white/5 text-muted' } as const;

export function StructureSection({
  common,
  structure,
  bars,
  price,
  loading,
  error,
  onRetry,
}: {
  common: SectionCommon;
  structure: MarketStructure | null | undefined;
  bars: readonly Bar[];
  price: number;
  loading: boolean;
  error: boolean;
  onRetry: () => void;
}) {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  const d = common.decimals;
  const live = price > 0 ? price : (structure?.currentPrice ?? 0);
  const side = (level: number) => (live >= level ? t('asset.sections.above') : t('asset.sections.below'));
  const reason = structure?.biasReason ? biasReason(structure.biasReason) : null;
  const breaks = structure ? sinceFirstBar(structure.breaks, bars).slice(-3) : [];
  const highs = structure ? sinceFirstBar(structure.swingHighs, bars).slice(-3) : [];
  const lows = structure ? sinceFirstBar(structure.swingLows, bars).slice(-3) : [];
  const gaps = structure ? sinceFirstBar(structure.gaps.filter((g) => !g.filled), bars).slice(-3) : [];
  const previous = structure?.previous ?? {};
  return (
    <Section
      symbol={common.symbol}
      title={t('asset.sections.structure')}
      analysis="market-structure"
      onAnalyze={common.analyze}
      hasData={Boolean(structure)}
      loading={loading}
      error={error}
      onRetry={onRetry}
      badge={structure && <span className={`rounded px-1.5 py-px text-[10px] font-semibold uppercase ${BIAS_TONE[structure.bias]}`}>{t(`asset.sections.verdict.${structure.bias === 'bullish' ? 'Bullish' : structure.bias === 'bearish' ? 'Bearish' : 'Neutral'}`)}</span>}
    >
      {structure && (
        <div className="space-y-2 text-xs">
          {reason && <p className="text-muted">{'raw' in reason ? reason.raw : t(`asset.sections.bias.${reason.key}`, reason.params)}</p>}
          {breaks.length > 0 && (
            <div>
              <h4 className="mb-0.5 text-[10px] uppercase tracking-wide text-subtle">{t('asset.sections.breaks')}</h4>
              <table className="w-full">
                <tbody className="font-mono tabular-nums">
                  {breaks.map((b, i) => (
                    <tr key={`${b.date}-${i}`} className="border-t border-edge/40">
                      <td className={`py-0.5 font-sans ${b.direction === 'bullish' ? 'text-emerald-400' : 'text-red-400'}`}>
                        {t(`asset.sections.${b.type === 'CHoCH' ? (b.direction === 'bullish' ? 'trendChangeUp' : 'trendChangeDown') : b.direction === 'bullish' ? 'bullishBreak' : 'bearishBreak'}`)}
                      </td>
                      <td className="py-0.5 text-right text-ink">{formatFixed(b.price, lang, d)}</td>
                      <td className="py-0.5 text-right text-muted">{shortDate(b.date, lang)}</td>
                      <td className="py-0.5 text-right font-sans text-muted">{live >= b.price ? t('asset.sections.priceAbove') : t('asset.sections.priceBelow')}</td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </div>
          )}
          {(highs.length > 0 || lows.length > 0) && (
            <div>
              <h4 className="mb-0.5 text-[10px] uppercase tracking-wide text-subtle">{t('asset.sections.swings')}</h4>
              <div className="grid grid-cols-3 gap-1">
                {[...highs.map((s) => ({ ...s, high: true })), ...lows.map((s) => ({ ...s, high: false }))].map((s, i) => (
                  <div key={i} className={`rounded border px-1.5 py-1 ${s.high ? 'border-red-500/30' : 'border-emerald-500/30'}`}>
                    <div className="flex items-center justify-between text-[10px] text-subtle">
                      <span>{s.high ? t('asset.sections.high') : t('asset.sections.low')}</span>
                      {s.major && <span className="text-amber-300">{t('asset.sections.major')}</span>}
                    </div>
                    <div className="font-mono text-ink">{formatFixed(s.price, lang, d)}</div>
                    <div className="text-[10px] text-subtle">
                      {shortDate(s.date, lang)} · {side(s.price)}
                    </div>
                  </div>
                ))}
              </div>
            </div>
          )}
          {gaps.length > 0 && (
            <div>
              <h4 className="mb-0.5 text-[10px] uppercase tracking-wide text-subtle">{t('asset.sections.gaps')}</h4>
              {gaps.map((g, i) => (
                <div key={i} className="flex items-center gap-2 py-0.5">
                  <span className={`h-2 w-2 rounded-sm ${g.bullish ? 'bg-cyan-400' : 'bg-violet-400'}`} />
                  <span className="font-mono text-ink">{t('asset.sections.midPrice', { price: formatFixed(g.midpoint, lang, d) })}</span>
                  {g.percentFromCurrent !== undefined && (
                    <span className="text-muted">
                      {t(g.percentFromCurrent >= 0 ? 'asset.sections.pctAbove' : 'asset.sections.pctBelow', { pct: formatFixed(Math.abs(g.percentFromCurrent), lang, 1) })}
                    </span>
                  )}
                </div>
              ))}
            </div>
          )}
          <div>
            <h4 className="mb-0.5 text-[10px] uppercase tracking-wide text-subtle">{t('asset.sections.sessionLevels')}</h4>
            <dl className="grid grid-cols-2 gap-x-4">
              {([['pdh', previous.dayHigh], ['pdl', previous.dayLow], ['pwh', previous.weekHigh], ['pwl', previous.weekLow]] as const).map(([key, value]) =>
                value !== undefined && value > 0 ? (
                  <div key={key} className="flex justify-between py-0.5">
                    <dt className="text-muted">{t(`asset.sections.${key}`)}</dt>
                    <dd className="font-mono text-ink">
                      {formatFixed(value, lang, d)} <span className="font-sans text-[10px] text-subtle">{side(value)}</span>
                    </dd>
                  </div>
                ) : null,
              )}
            </dl>
          </div>
          {bars.length > 0 && <StructureChart structure={structure} bars={bars} decimals={d} />}
        </div>
      )}
    </Section>
  );
}

const STYLE = { solid: LineStyle.Solid, dashed: LineStyle.Dashed, dotted: LineStyle.Dotted } as const;

function StructureChart({ structure, bars, decimals }: { structure: MarketStructure; bars: readonly Bar[]; decimals: number }) {
  const t = useTranslation();
  const host = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const element = host.current;
    if (!element) return;
    const shown = bars.slice(-90);
    const api = createChart(element, chartOptions(220));
    const candles = api.addSeries(CandlestickSeries, { upColor: UP, downColor: DOWN, borderVisible: false, wickUpColor: UP, wickDownColor: DOWN, priceFormat: { type: 'price', precision: decimals, minMove: 10 ** -decimals } });
    candles.setData(shown.map((b) => ({ time: b.time as UTCTimestamp, open: b.open, high: b.high, low: b.low, close: b.close })));
    const volume = api.addSeries(HistogramSeries, { priceScaleId: 'volume', priceFormat: { type: 'volume' }, lastValueVisible: false, priceLineVisible: false });
    api.priceScale('volume').applyOptions({ scaleMargins: { top: 0.85, bottom: 0 } });
    volume.setData(shown.map((b) => ({ time: b.time as UTCTimestamp, value: b.volume, color: b.close >= b.open ? 'rgba(34,197,94,0.15)' : 'rgba(239,68,68,0.15)' })));
    const lastClose = shown[shown.length - 1]?.close ?? 0;
    for (const line of structureLines(structure, lastClose)) {
      candles.createPriceLine({ price: line.price, color: line.color, lineWidth: line.width, lineStyle: STYLE[line.style], axisLabelVisible: line.axisLabel, title: line.title });
    }
    createSeriesMarkers(
      candles,
      breakMarkers(structure.breaks, shown).map((m) => ({
        time: m.time as UTCTimestamp,
        position: m.bullish ? 'belowBar' : 'aboveBar',
        shape: m.bullish ? 'arrowUp' : 'arrowDown',
        color: m.bullish ? UP : DOWN,
        text: m.type,
      })),
    );
    api.timeScale().fitContent();
    return () => api.remove();
  }, [structure, bars, decimals]);
  return (
    <div className="pt-1">
      <div className="mb-1 flex flex-wrap items-center gap-x-3 text-[10px] text-subtle">
        <span className="font-semibold uppercase text-muted">{t('asset.sections.structureChart')}</span>
        <span className="text-red-300">{t('asset.sections.legend.swings')}</span>
        <span className="text-amber-300">{t('asset.sections.legend.session')}</span>
        <span className="text-cyan-300">{t('asset.sections.legend.fvg')}</span>
        <span className="text-emerald-300">{t('asset.sections.legend.orderBlock')}</span>
        <span className="text-amber-400">{t('asset.sections.legend.liquidity')}</span>
      </div>
      <div ref={host} className="h-[220px] rounded border border-edge" data-testid="structure-chart" />
    </div>
  );
}
