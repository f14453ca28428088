/** Heatmap colours, labels and number forms. */

type Rgb = readonly [number, number, number];

const GAIN_LIGHT: Rgb = [0x86, 0xef, 0xac];
const GAIN_FULL: Rgb = [0x16, 0xa3, 0x4a];
const LOSS_LIGHT: Rgb = [0xfc, 0xa5, 0xa5];
const LOSS_FULL: Rgb = [0xdc, 0x26, 0x26];
const FLAT = '#374151';

function mix(from: Rgb, to: Rgb, t: number): string {
  const channel = (k: 0 | 1 | 2) => Math.round(from[k] + (to[k] - from[k]) * t);
  return `rgb(${channel(0)}, ${channel(1)}, ${channel(2)})`;
}

/** Green or red by the change, deeper up to ±cap percent; grey within ±0.05 %. */
export function changeColor(pct: number, cap = 3): string {
  if (!Number.isFinite(pct)) return FLAT;
  const clamped = Math.min(cap, Math.max(-cap, pct));
  const t = Math.abs(clamped) / cap;
  if (clamped > 0.05) return mix(GAIN_LIGHT, GAIN_FULL, t);
  if (clamped < -0.05) return mix(LOSS_LIGHT, LOSS_FULL, t);
  return FLAT;
}

function parseColor(color: string): Rgb {
  const rgb = /^rgb\((\d+), (\d+), (\d+)\)$/.exec(color);
  if (rgb) return [Number(rgb[1]), Number(rgb[2]), Number(rgb[3])];
  const hex = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(color);
  if (hex) return [parseInt(hex[1]!, 16), parseInt(hex[2]!, 16), parseInt(hex[3]!, 16)];
  return [0, 0, 0];
}

/** Dark text on light tiles, white on dark ones. */
export function tileTextColor(background: string): string {
  const [r, g, b] = parseColor(background);
  return 0.299 * r + 0.587 * g + 0.114 * b > 160 ? '#0f172a' : '#ffffff';
}

/** ITX.MC → ITX; BTCUSD → BTC. */
export function displaySymbol(symbol: string): string {
  const dot = symbol.indexOf('.');
  if (dot > 0 && dot < symbol.length - 1) return symbol.slice(0, dot);
  if (symbol.length > 3 && symbol.toUpperCase().endsWith('USD')) return symbol.slice(0, -3);
  return symbol;
}

export function formatHeatPrice(price: number): string {
  if (!Number.isFinite(price)) return '—';
  if (Math.abs(price) >= 1000) return price.toLocaleString('en-US', { maximumFractionDigits: 2 });
  if (Math.abs(price) >= 1) return price.toFixed(2);
  return price.toFixed(4);
}

export function formatVolume(volume: number): string {
  if (volume >= 1e9) return `${(volume / 1e9).toFixed(2)}B`;
  if (volume >= 1e6) return `${(volume / 1e6).toFixed(2)}M`;
  if (volume >= 1e3) return `${(volume / 1e3).toFixed(2)}K`;
  return String(Math.round(volume));
}

export function formatChangePct(pct: number): string {
  return `${pct > 0 ? '+' : ''}${pct.toFixed(2)}%`;
}

export type TileText = 'none' | 'symbol' | 'symbol-change';

export function tileText(w: number, h: number): { text: TileText; compact: boolean } {
  const text: TileText = w >= 50 && h >= 30 ? 'symbol-change' : w >= 30 && h >= 20 ? 'symbol' : 'none';
  return { text, compact: w < 70 || h < 40 };
}

export interface McapBadge {
  label: string;
  tooltip: string;
}

export function mcapBadge(source: 'real' | 'mixed' | 'proxy' | null, proxy: boolean | null, coverage: number | null): McapBadge | null {
  if (source === 'proxy' && proxy === true) {
    return {
      label: 'mcap proxy',
      tooltip: 'Tile size = price × volume proxy. Real market-cap backfill is in progress; ordering between mega-caps and low-volume large-caps may be off.',
    };
  }
  if (source === 'mixed' && coverage !== null) {
    const real = Math.round(coverage);
    const proxyShare = Math.min(100, Math.max(0, 100 - real));
    return { label: `mixed (${real}%)`, tooltip: `${real}% real market cap, ${proxyShare}% proxy. Backfill ongoing.` };
  }
  if (source === 'mixed') {
    return {
      label: 'mixed',
      tooltip: "Most tiles use real market-cap data; a few illiquid issuers still fall back to a price × volume proxy until tomorrow's backfill picks them up.",
    };
  }
  return null;
}
