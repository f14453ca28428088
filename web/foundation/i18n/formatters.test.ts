import { describe, expect, it } from 'vitest';
import { formatAgo } from './agoPhrase';
import {
  formatCompactAmount,
  formatFixed,
  formatRelativeAge,
  formatSignedPercent,
  formatTimeInZone,
  formatTimeOfDay,
} from './formatters';

// Intl separates some units with non-breaking spaces; compare on plain spaces.
const plain = (s: string) => s.replace(/[\u00a0\u202f]/g, ' ');

describe('missing input', () => {
  it.each([undefined, null, NaN, Infinity, '', 'abc', {}])('%s gives "--" and an empty compact amount', (value) => {
    expect(formatFixed(value, 'en')).toBe('--');
    expect(formatSignedPercent(value, 'en')).toBe('--');
    expect(formatTimeOfDay(value, 'en')).toBe('--');
    expect(formatRelativeAge(value, 'en')).toBe('--');
    expect(formatCompactAmount(value)).toBe('');
  });
});

describe('fixed decimals', () => {
  it.each([
    [1234.5, 'en', 2, true, '1,234.50'],
    [1234.5, 'de', 2, true, '1.234,50'],
    [1234.5, 'en', 0, false, '1235'],
    ['3.14159', 'fr', 3, true, '3,142'],
  ] as const)('%s in %s with %i digits', (value, lang, digits, grouping, expected) => {
    expect(formatFixed(value, lang, digits, grouping)).toBe(expected);
  });
});

describe('signed percent', () => {
  it.each([
    [2.5, 'en', 2, true, '+2.50%'],
    [-1.234, 'en', 2, true, '-1.23%'],
    [0, 'en', 2, true, '0.00%'],
    [0.004, 'en', 2, true, '0.00%'],
    [-0.004, 'en', 2, true, '0.00%'],
    [0.005, 'en', 2, true, '+0.01%'],
    [0.04, 'en', 1, true, '0.0%'],
    [2.5, 'en', 2, false, '2.50%'],
    [2.5, 'de', 2, true, '+2,50 %'],
  ] as const)('%s in %s (%i digits, sign %s) reads %s', (value, lang, digits, sign, expected) => {
    expect(plain(formatSignedPercent(value, lang, digits, sign))).toBe(expected);
  });
});

describe('times', () => {
  const moment = Date.UTC(2024, 2, 5, 0, 7, 9);

  it('shows 24-hour time in a zone with its name, also just after midnight', () => {
    expect(formatTimeInZone(moment, 'en', 'UTC')).toBe('00:07:09 UTC');
    expect(formatTimeInZone(moment, 'de', 'Asia/Tokyo')).toMatch(/^09:07:09( \S+)?$/);
  });

  it('gives "--" for a zone the system does not know', () => {
    expect(formatTimeInZone(moment, 'en', 'Mars/Olympus')).toBe('--');
  });

  it('shows hours and minutes with two digits each', () => {
    expect(formatTimeOfDay(new Date(2024, 0, 1, 9, 5), 'de')).toBe('09:05');
  });
});

describe('relative age', () => {
  const now = Date.UTC(2024, 0, 1, 12, 0, 0);
  it.each([
    [4_000, 'now'],
    [-30_000, 'now'],
    [59_000, '59 sec. ago'],
    [90 * 60_000, '2 hr. ago'],
    [59 * 60_000, '59 min. ago'],
    [36 * 3_600_000, '2 days ago'],
  ])('%i ms ago reads %s', (age, expected) => {
    expect(formatRelativeAge(now - age, 'en', now)).toBe(expected);
  });

  it('speaks the interface language', () => {
    expect(formatRelativeAge(now - 2_000, 'es', now)).toBe('ahora');
  });

  it('uses the date library wording for notification cards', () => {
    expect(formatAgo(Date.now() - 5 * 60_000, 'en')).toBe('5 minutes ago');
    expect(formatAgo(Date.now() - 5 * 60_000, 'de')).toBe('vor 5 Minuten');
  });
});

describe('compact amounts', () => {
  it.each([
    [3.2e9, '3.20B'],
    [-3.2e9, '-3.20B'],
    [1_250_000, '1.25M'],
    [-1_250_000, '-1.25M'],
    [12_000, '12.00K'],
    [-999, '-999'],
    [512.5, '512.5'],
    [0, ''],
  ])('%s reads %s', (value, expected) => {
    expect(formatCompactAmount(value)).toBe(expected);
  });
});
