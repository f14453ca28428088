/**
 * The pure half of the market cells: which way a value moved and how a signed change reads.
 * Built on the shared formatters so every panel shows numbers the same way.
 */
import { MISSING, formatSignedPercent, toNumber } from '../../foundation/i18n/formatters';
import { formatLocale } from '../../foundation/i18n/languages';

export type Direction = 'up' | 'down' | 'flat';


/** Up or down as shown at `digits` fraction digits: a move that rounds to zero is flat. */
export function directionOf(value: unknown, digits = 2): Direction {
  const n = toNumber(value);
  if (n === null || Math.abs(n) < 0.5 * 10 ** -digits) return 'flat';
  return n > 0 ? 'up' : 'down';
}

/** A change with its sign ("+1.25", "-0.40"); zero at the shown precision is an unsigned "0.00". */
export function formatSignedFixed(value: unknown, lang: string, digits = 2): string {
  const n = toNumber(value);
  if (n === null) return MISSING;
  const shown = directionOf(n, digits) === 'flat' ? 0 : n;
  return new Intl.NumberFormat(formatLocale(lang), {
    minimumFractionDigits: digits,
    maximumFractionDigits: digits,
    signDisplay: 'exceptZero',
  }).format(shown);
}

/** The change and its percent as one cell reads them: "+1.25 (+0.84%)". */
export function formatChange(change: unknown, percent: unknown, lang: string, digits = 2): string {
  const parts = [change === undefined ? null : formatSignedFixed(change, lang, digits), percent === undefined ? null : formatSignedPercent(percent, lang, 2)];
  const [first, second] = parts;
  if (first !== null && second !== null) return `${first} (${second})`;
  return first ?? second ?? MISSING;
}

/** Text colour by direction; each passes AA on the panel colours at 11 px. */
export const DIRECTION_CLASS: Readonly<Record<Direction, string>> = {
  up: 'text-emerald-400',
  down: 'text-red-400',
  flat: 'text-muted',
};
