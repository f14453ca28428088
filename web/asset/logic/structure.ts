/**
 * Market structure: the server's read of swings, breaks, gaps and session levels, read
 * defensively, plus what the structure chart draws within its budget of price lines.
 */
import type { Bar } from './bars';
import { asArray, asRecord, bool, num, text } from './readValues';

export interface StructureBreak { type: 'BOS' | 'CHoCH'; direction: 'bullish' | 'bearish'; price: number; date: string }
export interface SwingPoint { price: number; date: string; major: boolean }
export interface FairValueGap { bullish: boolean; high: number; low: number; midpoint: number; percentFromCurrent?: number; filled: boolean; date: string }
export interface OrderBlock { bullish: boolean; top: number; bottom: number; mitigated: boolean }
export interface LiquidityLevel { level: number; swept: boolean }

export interface MarketStructure {
  bias: 'bullish' | 'bearish' | 'neutral';
  biasReason?: string;
  currentPrice?: number;
  breaks: StructureBreak[];
  swingHighs: SwingPoint[];
  swingLows: SwingPoint[];
  gaps: FairValueGap[];
  previous: { dayHigh?: number; dayLow?: number; weekHigh?: number; weekLow?: number };
  orderBlocks: OrderBlock[];
  liquidity: LiquidityLevel[];
}

function isBullish(value: unknown): boolean {
  return typeof value === 'string' && value.toLowerCase().startsWith('bull');
}

function dateText(value: unknown): string | undefined {
  const t = text(value, 40);
  return t !== undefined && Number.isFinite(Date.parse(t)) ? t : undefined;
}

function swings(value: unknown): SwingPoint[] {
  return asArray(value).flatMap((item) => {
    const r = asRecord(item);
    const price = num(r?.price);
    const date = dateText(r?.date);
    return price === undefined || date === undefined ? [] : [{ price, date, major: r?.strength === 'major' }];
  });
}

export function readMarketStructure(reply: unknown): MarketStructure | null {
  const r = asRecord(reply);
  if (!r) return null;
  const bias = r.bias === 'bullish' || r.bias === 'bearish' ? r.bias : 'neutral';
  const previous = asRecord(r.previousLevels) ?? {};
  const structure: MarketStructure = {
    bias,
    breaks: asArray(r.structureBreaks).flatMap((item) => {
      const b = asRecord(item);
      const price = num(b?.price);
      const date = dateText(b?.date);
      if (!b || price === undefined || date === undefined || (b.type !== 'BOS' && b.type !== 'CHoCH')) return [];
      return [{ type: b.type, direction: isBullish(b.direction) ? 'bullish' : 'bearish', price, date } as StructureBreak];
    }),
    swingHighs: swings(r.swingHighs),
    swingLows: swings(r.swingLows),
    gaps: asArray(r.fairValueGaps).flatMap((item) => {
      const g = asRecord(item);
      const high = num(g?.highPrice);
      const low = num(g?.lowPrice);
      const date = dateText(g?.date);
      if (!g || high === undefined || low === undefined || date === undefined) return [];
      const gap: FairValueGap = { bullish: isBullish(g.type), high, low, midpoint: num(g.midpoint) ?? (high + low) / 2, filled: bool(g.filled) ?? false, date };
      const pct = num(g.percentFromCurrent);
      if (pct !== undefined) gap.percentFromCurrent = pct;
      return [gap];
    }),
    previous: {},
    orderBlocks: asArray(r.orderBlocks).flatMap((item) => {
      const o = asRecord(item);
      const top = num(o?.top);
      const bottom = num(o?.bottom);
      return !o || top === undefined || bottom === undefined ? [] : [{ bullish: isBullish(o.type), top, bottom, mitigated: bool(o.mitigated) ?? false }];
    }),
    liquidity: asArray(r.liquidityLevels).flatMap((item) => {
      const l = asRecord(item);
      const level = num(l?.level);
      return level === undefined ? [] : [{ level, swept: bool(l?.swept) ?? false }];
    }),
  };
  const reason = text(r.biasReason, 300);
  if (reason) structure.biasReason = reason;
  const current = num(r.currentPrice);
  if (current !== undefined) structure.currentPrice = current;
  const levels: [keyof MarketStructure['previous'], string][] = [['dayHigh', 'previousDayHigh'], ['dayLow', 'previousDayLow'], ['weekHigh', 'previousWeekHigh'], ['weekLow', 'previousWeekLow']];
  for (const [key, field] of levels) {
    const value = num(previous[field]);
    if (value !== undefined) structure.previous[key] = value;
  }
  return structure;
}

/** Keeps the items dated at or after the first bar, so nothing older than the chart is listed. */
export function sinceFirstBar<T extends { date: string }>(items: readonly T[], bars: readonly Bar[]): T[] {
  const first = bars[0];
  if (!first) return [...items];
  return items.filter((item) => Date.parse(item.date) / 1000 >= first.time - 86_400 / 2);
}

export interface StructureLine {
  price: number;
  title: string;
  color: string;
  style: 'solid' | 'dashed' | 'dotted';
  width: 1 | 2;
  axisLabel: boolean;
}

export const LINE_BUDGET = 14;

const GOLD = '#d4a72c';

function signedPercent(value: number): string {
  return `${value >= 0 ? '+' : ''}${value.toFixed(1)}%`;
}

/**
 * The horizontal lines of the structure chart, in priority order, until the budget is spent. Lines
 * come in groups (a session pair, a gap's two edges): a group that has started is completed.
 */
export function structureLines(structure: MarketStructure, lastClose: number, budget = LINE_BUDGET): StructureLine[] {
  const groups: StructureLine[][] = [];
  const line = (price: number, title: string, color: string, style: StructureLine['style'], width: 1 | 2 = 1, axisLabel = true): StructureLine => ({ price, title, color, style, width, axisLabel });
  const pair = (a: [number | undefined, string], b: [number | undefined, string], style: StructureLine['style']) => {
    const lines = [a, b].filter(([p]) => p !== undefined && p > 0).map(([p, title]) => line(p as number, title, GOLD, style));
    if (lines.length > 0) groups.push(lines);
  };
  pair([structure.previous.dayHigh, 'PDH'], [structure.previous.dayLow, 'PDL'], 'dotted');
  pair([structure.previous.weekHigh, 'PWH'], [structure.previous.weekLow, 'PWL'], 'solid');
  for (const s of structure.swingHighs.filter((s) => s.major)) groups.push([line(s.price, `SH ${s.price.toFixed(2)}`, '#ef4444', 'dashed', 2, true)]);
  for (const s of structure.swingHighs.filter((s) => !s.major)) groups.push([line(s.price, 'SH', 'rgba(239,68,68,0.5)', 'dashed', 1, false)]);
  for (const s of structure.swingLows.filter((s) => s.major)) groups.push([line(s.price, `SL ${s.price.toFixed(2)}`, '#22c55e', 'dashed', 2, true)]);
  for (const s of structure.swingLows.filter((s) => !s.major)) groups.push([line(s.price, 'SL', 'rgba(34,197,94,0.5)', 'dashed', 1, false)]);
  for (const g of structure.gaps.filter((g) => !g.filled).slice(-3)) {
    const color = g.bullish ? '#22d3ee' : '#a78bfa';
    const distance = lastClose > 0 ? ` ${signedPercent(((g.midpoint - lastClose) / lastClose) * 100)}` : '';
    groups.push([line(g.high, '', color, 'dotted'), line(g.low, `FVG ${g.bullish ? '↑' : '↓'}${distance}`, color, 'dotted')]);
  }
  for (const o of structure.orderBlocks.filter((o) => !o.mitigated).slice(-3)) {
    const color = o.bullish ? '#34d399' : '#f87171';
    groups.push([line(o.top, '', color, 'solid'), line(o.bottom, `OB ${o.bullish ? '↑' : '↓'}`, color, 'solid')]);
  }
  for (const l of structure.liquidity.slice(-3)) groups.push([line(l.level, l.swept ? 'LIQ ✗' : 'LIQ', '#f59e0b', 'dashed')]);

  const out: StructureLine[] = [];
  for (const group of groups) {
    if (out.length >= budget) break;
    out.push(...group);
  }
  return out;
}

export interface BreakMarker { time: number; type: 'BOS' | 'CHoCH'; bullish: boolean }

/** A marker per break on the bar nearest its date, only when that bar is within 3 days of it. */
export function breakMarkers(breaks: readonly StructureBreak[], bars: readonly Bar[]): BreakMarker[] {
  if (bars.length === 0) return [];
  const markers: BreakMarker[] = [];
  for (const b of breaks) {
    const at = Date.parse(b.date) / 1000;
    let nearest = bars[0] as Bar;
    for (const bar of bars) if (Math.abs(bar.time - at) < Math.abs(nearest.time - at)) nearest = bar;
    if (Math.abs(nearest.time - at) <= 3 * 86_400) markers.push({ time: nearest.time, type: b.type, bullish: b.direction === 'bullish' });
  }
  return markers.sort((a, b) => a.time - b.time);
}

/** The server's known bias sentences, mapped to text keys; anything else is shown as sent. */
export const KNOWN_BIAS_REASONS: Readonly<Record<string, string>> = {
  'Bullish structure break confirmed by higher lows': 'bullBreakHigherLows',
  'Bearish structure break confirmed by lower highs': 'bearBreakLowerHighs',
  'Higher highs and higher lows — classic uptrend structure': 'uptrend',
  'Lower highs and lower lows — classic downtrend structure': 'downtrend',
  'Converging structure — higher lows with lower highs (compression/triangle)': 'converging',
  'Expanding structure — lower lows with higher highs (megaphone/broadening)': 'expanding',
  'Recent swing lows and highs turning higher — early bullish reversal': 'turningHigher',
  'Recent swing lows and highs turning lower — early bearish reversal': 'turningLower',
  'Mixed swing structure — no clear trend': 'mixed',
  'Recent trend reversal (bullish) detected': 'reversalBullish',
  'Recent trend reversal (bearish) detected': 'reversalBearish',
  'Recent structure break indicates bullish trend': 'breakBullish',
  'Recent structure break indicates bearish trend': 'breakBearish',
};

export type BiasReason = { key: string; params?: Record<string, string> } | { raw: string };

export function biasReason(reason: string): BiasReason {
  const known = KNOWN_BIAS_REASONS[reason];
  if (known) return { key: known };
  const insufficient = /^Insufficient price history \((\d+) candles available, need (\d+)\)/.exec(reason);
  if (insufficient) return { key: 'insufficient', params: { count: insufficient[1] as string, need: insufficient[2] as string } };
  return { raw: reason };
}
