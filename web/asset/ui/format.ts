/** Number texts of the asset panel, on the shared formatters and the current language. */
import { MISSING, formatCompactAmount, formatFixed, toNumber } from '../../foundation/i18n/formatters';
import { formatLocale } from '../../foundation/i18n/languages';

export { MISSING, formatCompactAmount, formatFixed };

/** A price with its decimals, as currency when one is known ("$190.12"), else plain. */
export function formatPrice(value: unknown, lang: string, digits: number, currency?: string): string {
  const n = toNumber(value);
  if (n === null) return MISSING;
  if (!currency) return formatFixed(n, lang, digits);
  try {
    return new Intl.NumberFormat(formatLocale(lang), { style: 'currency', currency, minimumFractionDigits: digits, maximumFractionDigits: digits }).format(n);
  } catch {
    return formatFixed(n, lang, digits);
  }
}

/** A price, or two hyphens for a missing or zero one. */
export function priceOrDash(value: number | undefined, lang: string, digits: number): string {
  return value === undefined || value === 0 ? MISSING : formatFixed(value, lang, digits);
}

export function signedPercent(value: number | undefined, lang: string, digits = 2): string {
  if (value === undefined) return MISSING;
  return `${new Intl.NumberFormat(formatLocale(lang), { minimumFractionDigits: digits, maximumFractionDigits: digits, signDisplay: 'exceptZero' }).format(value)}%`;
}

export function compact(value: number | undefined, lang: string): string {
  return value === undefined ? MISSING : formatCompactAmount(value, lang) || '0';
}

export function toneOf(value: number | undefined): string {
  if (value === undefined || value === 0) return 'text-muted';
  return value > 0 ? 'text-emerald-400' : 'text-red-400';
}

export function shortDate(value: string | number | undefined, lang: string): string {
  if (value === undefined) return MISSING;
  const date = new Date(typeof value === 'string' && /^\d{4}-\d{2}-\d{2}$/.test(value) ? `${value}T00:00:00Z` : value);
  if (Number.isNaN(date.getTime())) return MISSING;
  return new Intl.DateTimeFormat(formatLocale(lang), { month: 'short', day: 'numeric', timeZone: 'UTC' }).format(date);
}
