/** Number forms of the dashboard widgets. */

export const DASH = '—';

// One formatter per precision: building an Intl formatter costs far more than using one.
const groupedFormats = new Map<number, Intl.NumberFormat>();
const grouped = (value: number, digits: number) => {
  let format = groupedFormats.get(digits);
  if (!format) {
    format = new Intl.NumberFormat('en-US', { minimumFractionDigits: digits, maximumFractionDigits: digits });
    groupedFormats.set(digits, format);
  }
  return format.format(value);
};

const CURRENCY_SIGNS: Readonly<Record<string, string>> = { USD: '$', EUR: '€', GBP: '£', JPY: '¥', CHF: 'CHF ', HKD: 'HK$', BRL: 'R$', KRW: '₩', TWD: 'NT$' };

export function formatMoney(value: number | null | undefined, currency: string | null = 'USD', digits = 2): string {
  if (value === null || value === undefined || !Number.isFinite(value)) return DASH;
  const sign = currency ? (CURRENCY_SIGNS[currency.toUpperCase()] ?? `${currency.toUpperCase()} `) : '';
  return `${sign}${grouped(value, digits)}`;
}

export function formatPlain(value: number | null | undefined, digits = 2): string {
  if (value === null || value === undefined || !Number.isFinite(value)) return DASH;
  return grouped(value, digits);
}

/** Crypto prices: 6 decimals under 0.01, 4 under 1, else 2. */
export function cryptoDigits(price: number): number {
  const abs = Math.abs(price);
  return abs < 0.01 ? 6 : abs < 1 ? 4 : 2;
}

/** Forex: 4 decimals, 2 for pairs with JPY. */
export function forexDigits(pair: string): number {
  return pair.toUpperCase().includes('JPY') ? 2 : 4;
}

/** Macro rows: 2 decimals from 10, 3 from 1, else 4. */
export function macroDigits(price: number): number {
  const abs = Math.abs(price);
  return abs >= 10 ? 2 : abs >= 1 ? 3 : 4;
}

export function formatPct(value: number | null | undefined, digits = 2): string {
  if (value === null || value === undefined || !Number.isFinite(value)) return DASH;
  const rounded = Number(value.toFixed(digits));
  return `${rounded > 0 ? '+' : ''}${rounded.toFixed(digits)}%`;
}

/** "▲ +1.23%", "▼ -0.40%", "■ 0.00%", "—". */
export function arrowPct(value: number | null | undefined): string {
  if (value === null || value === undefined || !Number.isFinite(value)) return DASH;
  const rounded = Math.round(value * 100) / 100;
  if (rounded > 0) return `▲ +${rounded.toFixed(2)}%`;
  if (rounded < 0) return `▼ ${rounded.toFixed(2)}%`;
  return '■ 0.00%';
}

/** A yield change in percentage points as signed basis points. */
export function basisPoints(changePoints: number): string {
  const bps = Math.round(changePoints * 100);
  return `${bps > 0 ? '+' : ''}${bps} bps`;
}

export function compactDollars(value: number | null | undefined): string {
  if (value === null || value === undefined || !Number.isFinite(value)) return DASH;
  const abs = Math.abs(value);
  if (abs >= 1e12) return `$${(value / 1e12).toFixed(2)}T`;
  if (abs >= 1e9) return `$${(value / 1e9).toFixed(2)}B`;
  if (abs >= 1e6) return `$${(value / 1e6).toFixed(2)}M`;
  return `$${grouped(value, 0)}`;
}

export function compactCount(value: number | null | undefined): string {
  if (value === null || value === undefined || !Number.isFinite(value)) return DASH;
  const abs = Math.abs(value);
  if (abs >= 1e9) return `${(value / 1e9).toFixed(2)}B`;
  if (abs >= 1e6) return `${(value / 1e6).toFixed(2)}M`;
  if (abs >= 1e3) return `${(value / 1e3).toFixed(1)}K`;
  return String(Math.round(value));
}

/** "AAA/BBB" for six-letter pairs; others as given. */
export function pairLabel(pair: string): string {
  return /^[A-Z]{6}$/.test(pair) ? `${pair.slice(0, 3)}/${pair.slice(3)}` : pair;
}

/** A crypto pair without its USD quote: "BTC/USD" → "BTC", "ETH-USDT" → "ETH". */
export function cryptoBase(pair: string): string {
  return pair.replace(/[-/]USDT?$/i, '');
}
