/**
 * Number, percent and time formatting for the interface languages. Every formatter takes a
 * language code; missing or non-numeric input gives "--" (the compact amount gives "").
 */
import { formatLocale } from './languages';

export const MISSING = '--';

/** A finite number from a number or a numeric string, else null. */
export function toNumber(value: unknown): number | null {
  if (typeof value === 'number') return Number.isFinite(value) ? value : null;
  if (typeof value === 'string' && value.trim() !== '') {
    const parsed = Number(value);
    return Number.isFinite(parsed) ? parsed : null;
  }
  return null;
}

function toDate(value: unknown): Date | null {
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? null : value;
  if (typeof value === 'number') return Number.isFinite(value) ? new Date(value) : null;
  if (typeof value === 'string' && value.trim() !== '') {
    const date = new Date(value);
    return Number.isNaN(date.getTime()) ? null : date;
  }
  return null;
}

/** The number with exactly `digits` fraction digits. */
export function formatFixed(value: unknown, lang: string, digits = 2, grouping = true): string {
  const n = toNumber(value);
  if (n === null) return MISSING;
  return new Intl.NumberFormat(formatLocale(lang), {
    minimumFractionDigits: digits,
    maximumFractionDigits: digits,
    useGrouping: grouping,
  }).format(n);
}

/**
 * A value given in percent (2.5 means 2.5 %) with a sign, except for zero. Values that round to
 * zero at the shown precision are shown as an unsigned zero.
 */
export function formatSignedPercent(value: unknown, lang: string, digits = 2, showSign = true): string {
  const n = toNumber(value);
  if (n === null) return MISSING;
  const halfLastDigit = 0.5 * 10 ** -digits;
  const shown = Math.abs(n) < halfLastDigit ? 0 : n;
  return new Intl.NumberFormat(formatLocale(lang), {
    style: 'percent',
    minimumFractionDigits: digits,
    maximumFractionDigits: digits,
    signDisplay: showSign ? 'exceptZero' : 'auto',
  }).format(shown / 100);
}

/** Hours and minutes, two digits each. */
export function formatTimeOfDay(value: unknown, lang: string): string {
  const date = toDate(value);
  if (date === null) return MISSING;
  return new Intl.DateTimeFormat(formatLocale(lang), { hour: '2-digit', minute: '2-digit' }).format(date);
}

/** 24-hour time with seconds in a time zone, followed by the zone's short name when the system has one. */
export function formatTimeInZone(value: unknown, lang: string, timeZone: string): string {
  const date = toDate(value);
  if (date === null) return MISSING;
  let clock: string;
  try {
    clock = new Intl.DateTimeFormat(formatLocale(lang), {
      hour: '2-digit',
      minute: '2-digit',
      second: '2-digit',
      // h23 rather than hour12: false, which some engines render as "24:05" after midnight.
      hourCycle: 'h23',
      timeZone,
    }).format(date);
  } catch {
    return MISSING; // unknown time zone
  }
  let zoneName = '';
  try {
    zoneName =
      new Intl.DateTimeFormat(formatLocale(lang), { timeZone, timeZoneName: 'short' })
        .formatToParts(date)
        .find((part) => part.type === 'timeZoneName')?.value ?? '';
  } catch {
    zoneName = '';
  }
  return zoneName ? `${clock} ${zoneName}` : clock;
}

/** Time since a moment as a short relative phrase ("now", "59 sec. ago", "2 hr. ago"); never in the future. */
export function formatRelativeAge(value: unknown, lang: string, now: number = Date.now()): string {
  const date = toDate(value);
  if (date === null) return MISSING;
  const seconds = Math.max(0, (now - date.getTime()) / 1000);
  const rtf = new Intl.RelativeTimeFormat(formatLocale(lang), { numeric: 'auto', style: 'short' });
  if (seconds < 5) return rtf.format(0, 'second');
  if (seconds < 60) return rtf.format(-Math.round(seconds), 'second');
  const minutes = seconds / 60;
  if (minutes < 60) return rtf.format(-Math.round(minutes), 'minute');
  const hours = minutes / 60;
  if (hours < 24) return rtf.format(-Math.round(hours), 'hour');
  return rtf.format(-Math.round(hours / 24), 'day');
}

const COMPACT_STEPS: ReadonlyArray<readonly [number, string]> = [
  [1e9, 'B'],
  [1e6, 'M'],
  [1e3, 'K'],
];

/**
 * Amounts as "1.25B", "3.40M", "12.00K". The unit is chosen by magnitude and the sign is kept, so
 * -3.2e9 reads "-3.20B". Empty for zero, missing or non-finite values.
 */
export function formatCompactAmount(value: unknown, lang = 'en'): string {
  const n = toNumber(value);
  if (n === null || n === 0) return '';
  const magnitude = Math.abs(n);
  for (const [size, suffix] of COMPACT_STEPS) {
    if (magnitude >= size) return `${formatFixed(n / size, lang, 2, false)}${suffix}`;
  }
  return new Intl.NumberFormat(formatLocale(lang), { useGrouping: false, maximumFractionDigits: 20 }).format(n);
}
