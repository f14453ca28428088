/** The look shared by the panel's charts: dark, quiet grid, gold crosshair, no scroll or zoom. */
import { ColorType, CrosshairMode, LineStyle, type DeepPartial, type ChartOptions } from 'lightweight-charts';

export const UP = '#22c55e';
export const DOWN = '#ef4444';

export function chartOptions(height: number): DeepPartial<ChartOptions> {
  return {
    height,
    autoSize: true,
    layout: { background: { type: ColorType.Solid, color: '#09090b' }, textColor: '#a1a1aa', fontSize: 11, attributionLogo: false },
    grid: { vertLines: { color: 'rgba(42,46,57,0.5)' }, horzLines: { color: 'rgba(42,46,57,0.5)' } },
    crosshair: {
      mode: CrosshairMode.Normal,
      vertLine: { color: '#d4a94a', style: LineStyle.Dashed, labelBackgroundColor: '#3f3a2a' },
      horzLine: { color: '#d4a94a', style: LineStyle.Dashed, labelBackgroundColor: '#3f3a2a' },
    },
    rightPriceScale: { borderColor: '#27272a' },
    timeScale: { borderColor: '#27272a', timeVisible: false },
    handleScroll: false,
    handleScale: false,
  };
}
