/**
 * The panel's own candlestick chart from the 3-month daily bars: candles, volume on the lowest
 * fifth, a dashed VWAP when the bars carry one. Bars in hand always mean a chart.
 */
import { CandlestickSeries, HistogramSeries, LineSeries, LineStyle, createChart, type IChartApi, type UTCTimestamp } from 'lightweight-charts';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import type { Bar } from '../logic/bars';
import { DOWN, UP, chartOptions } from './chartTheme';

export const NO_BARS_GIVE_UP_MS = 20_000;

export function AssetChart({ symbol, bars, height, decimals, loading }: { symbol: string; bars: readonly Bar[]; height: number; decimals: number; loading: boolean }) {
  const t = useTranslation();
  const host = useRef<HTMLDivElement>(null);
  const chart = useRef<IChartApi | null>(null);
  const [gaveUp, setGaveUp] = useState(false);
  const hasBars = bars.length > 0;

  useEffect(() => {
    if (hasBars) return;
    const timer = setTimeout(() => setGaveUp(true), NO_BARS_GIVE_UP_MS);
    return () => clearTimeout(timer);
  }, [hasBars]);

  useEffect(() => {
    const element = host.current;
    if (!element || !hasBars) return;
    const api = createChart(element, chartOptions(height));
    chart.current = api;
    return () => {
      chart.current = null;
      api.remove();
    };
  }, [hasBars, height]);

  useEffect(() => {
    const api = chart.current;
    if (!api || !hasBars) return;
    const format = { type: 'price' as const, precision: decimals, minMove: 10 ** -decimals };
    const candles = api.addSeries(CandlestickSeries, { upColor: UP, downColor: DOWN, borderVisible: false, wickUpColor: UP, wickDownColor: DOWN, priceFormat: format });
    candles.setData(bars.map((b) => ({ time: b.time as UTCTimestamp, open: b.open, high: b.high, low: b.low, close: b.close })));
    const volume = api.addSeries(HistogramSeries, { priceScaleId: 'volume', priceFormat: { type: 'volume' }, lastValueVisible: false, priceLineVisible: false });
    api.priceScale('volume').applyOptions({ scaleMargins: { top: 0.8, bottom: 0 } });
    volume.setData(bars.map((b) => ({ time: b.time as UTCTimestamp, value: b.volume, color: b.close >= b.open ? 'rgba(34,197,94,0.35)' : 'rgba(239,68,68,0.35)' })));
    const vwapBars = bars.filter((b) => b.vwap !== undefined);
    const vwap = vwapBars.length > 0 ? api.addSeries(LineSeries, { color: '#60a5fa', lineWidth: 1, lineStyle: LineStyle.Dashed, title: 'VWAP', priceFormat: format, lastValueVisible: false }) : null;
    vwap?.setData(vwapBars.map((b) => ({ time: b.time as UTCTimestamp, value: b.vwap as number })));
    api.timeScale().fitContent();
    return () => {
      // On unmount the chart itself may already be gone with its series.
      if (chart.current !== api) return;
      for (const series of [candles, volume, vwap]) if (series) api.removeSeries(series);
    };
  }, [bars, decimals, hasBars, height]);

  return (
    <div className="relative rounded-md border border-edge bg-canvas" style={{ height }} role="img" aria-label={t('asset.chart.region', { symbol })} data-testid="asset-chart">
      {hasBars ? (
        <div ref={host} className="absolute inset-0" data-bars={bars.length} />
      ) : (
        <div className="flex h-full items-center justify-center text-xs text-muted">{gaveUp && !loading ? t('asset.chart.unavailable') : t('asset.chart.waiting')}</div>
      )}
      <span className="pointer-events-auto absolute left-2 top-1.5 z-raised rounded bg-black/60 px-1.5 py-0.5 text-[10px] font-medium uppercase tracking-wide text-muted" title={t('asset.chart.tooltip')}>
        {t('asset.chart.label')}
      </span>
    </div>
  );
}
