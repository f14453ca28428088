/**
 * The on-screen state block: what the user's panel shows right now, written for the assistant so
 * its numeric claims match the screen. Built from the newest cache entry of the symbol.
 */
import type { AssetType } from '../../market';
import type { AssetQuote } from './quote';
import type { TechnicalSummary } from './technicals';
import { smaAlignment } from './technicals';

export interface StateBlockInput {
  symbol: string;
  type: AssetType;
  quote: AssetQuote | null;
  technical: TechnicalSummary | null;
  fetchedAt: number;
  now: number;
  /** Extra lines a section adds (stock fundamentals, reported facts, earnings). */
  extraLines?: readonly string[];
}

const CLOSING =
  'The user is looking at the values above right now. Any numeric claim you make about price, RSI, SMAs, MACD or Bollinger Bands MUST match these values. Do not contradict on-screen state. If a tool returns conflicting data, surface the conflict explicitly.';

function abbreviate(value: number): string {
  const size = Math.abs(value);
  if (size >= 1e9) return `${(value / 1e9).toFixed(2)}B`;
  if (size >= 1e6) return `${(value / 1e6).toFixed(2)}M`;
  if (size >= 1e3) return `${(value / 1e3).toFixed(2)}K`;
  return String(Math.round(value));
}

function signed(value: number, digits: number): string {
  return `${value >= 0 ? '+' : ''}${value.toFixed(digits)}`;
}

function rsiReading(value: number, interpretation?: string): string {
  if (interpretation) return interpretation;
  if (value >= 70) return 'overbought';
  if (value <= 30) return 'oversold';
  return 'neutral';
}

/** The block, or null when the entry has no quote to state. */
export function buildStateBlock(input: StateBlockInput): string | null {
  const { symbol, type, quote, technical } = input;
  if (!quote) return null;
  const age = Math.max(0, Math.floor((input.now - input.fetchedAt) / 1000));
  const lines = [`[ON_SCREEN STATE for ${symbol} (${type}) — verified live data from the user's terminal, fetched ${new Date(input.fetchedAt).toISOString()} (${age}s ago)]`];
  const price = quote.price;
  if (price > 0) {
    const currency = quote.currency ?? (type === 'FOREX' ? '' : 'USD');
    const change = quote.changeAvailable && quote.changePercent !== undefined ? ` (${signed(quote.changePercent, 2)}%)` : '';
    const volume = quote.volume && quote.volume > 0 ? `, vol ${abbreviate(quote.volume)}` : '';
    lines.push(`- Price: ${currency ? `${currency} ` : ''}${price.toFixed(2)}${change}${volume}`);
  } else {
    lines.push('- Price: unavailable on screen (no verified quote loaded)');
  }
  if (quote.week52Low && quote.week52High) lines.push(`- 52-week range: ${quote.week52Low.toFixed(2)} – ${quote.week52High.toFixed(2)}`);
  if (technical?.rsi) lines.push(`- RSI(14): ${technical.rsi.value.toFixed(1)} (${rsiReading(technical.rsi.value, technical.rsi.interpretation)})`);
  const sma = technical?.sma;
  if (sma) {
    const alignment = smaAlignment(sma);
    const parts = [`SMA20 ${sma.sma20.toFixed(2)}`, sma.sma50 !== undefined ? `SMA50 ${sma.sma50.toFixed(2)}` : null, sma.sma200 !== undefined ? `SMA200 ${sma.sma200.toFixed(2)}` : null].filter(Boolean);
    lines.push(`- SMAs: ${parts.join(', ')}${alignment === 'up' ? ' (aligned up)' : alignment === 'down' ? ' (aligned down)' : ''}`);
    if (price > 0) {
      const averages: [string, number | undefined][] = [['SMA20', sma.sma20], ['SMA50', sma.sma50], ['SMA200', sma.sma200]];
      const against = averages
        .flatMap(([name, value]) => (value !== undefined && value > 0 ? [[name, value] as const] : []))
        .map(([name, value]) => `${price >= value ? 'ABOVE' : 'BELOW'} ${name} (${signed(((price - value) / value) * 100, 2)}%)`);
      if (against.length > 0) lines.push(`- Price vs SMAs (computed, authoritative): ${against.join(', ')}`);
    }
  }
  const macd = technical?.macd;
  if (macd) {
    const interpretation = macd.interpretation ? ` (${macd.interpretation})` : '';
    lines.push(`- MACD(12,26,9): value ${macd.value.toFixed(4)}, signal ${macd.signal?.toFixed(4) ?? 'n/a'}, histogram ${macd.histogram?.toFixed(4) ?? 'n/a'}${interpretation}`);
  }
  const bb = technical?.bbands;
  if (bb) {
    const position = bb.position === 'above_upper' ? 'above upper band' : bb.position === 'below_lower' ? 'below lower band' : 'within bands';
    lines.push(`- Bollinger(20): lower ${bb.lower?.toFixed(2) ?? 'n/a'}, middle ${bb.middle?.toFixed(2) ?? 'n/a'}, upper ${bb.upper.toFixed(2)} (${position})`);
  }
  for (const line of input.extraLines ?? []) lines.push(`- ${line}`);
  lines.push(CLOSING);
  return lines.join('\n');
}
