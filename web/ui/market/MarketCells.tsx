/** The cells every market panel shows: price, change with percent, compact amounts and time ago. */
import { formatCompactAmount, formatFixed, formatRelativeAge, MISSING } from '../../foundation/i18n/formatters';
import { useLocaleStore } from '../../foundation/i18n/localeStore';
import { cx } from '../classNames';
import { DIRECTION_CLASS, directionOf, formatChange } from './marketFormat';

const NUMERIC = 'font-mono tabular-nums';

export function PriceCell({ value, digits = 2, className }: { value: unknown; digits?: number; className?: string }) {
  const lang = useLocaleStore((s) => s.locale);
  return <span className={cx(NUMERIC, 'text-ink', className)}>{formatFixed(value, lang, digits)}</span>;
}

/**
 * A change and/or its percent, signed and coloured by direction. The direction follows the
 * percent when both are given, so a tiny absolute move on a cheap stock is not shown flat.
 */
export function ChangeCell({ change, percent, digits = 2, className }: { change?: unknown; percent?: unknown; digits?: number; className?: string }) {
  const lang = useLocaleStore((s) => s.locale);
  const direction = percent !== undefined ? directionOf(percent, 2) : directionOf(change, digits);
  return (
    <span data-direction={direction} className={cx(NUMERIC, DIRECTION_CLASS[direction], className)}>
      {formatChange(change, percent, lang, digits)}
    </span>
  );
}

/** "1.25B"; a dash when there is no amount. */
export function CompactAmountCell({ value, className }: { value: unknown; className?: string }) {
  const lang = useLocaleStore((s) => s.locale);
  return <span className={cx(NUMERIC, 'text-ink', className)}>{formatCompactAmount(value, lang) || MISSING}</span>;
}

/** "2 hr. ago", with the exact moment as the element's machine-readable time and hover text. */
export function TimeAgoCell({ value, now, className }: { value: unknown; now?: number; className?: string }) {
  const lang = useLocaleStore((s) => s.locale);
  const date = value instanceof Date ? value : typeof value === 'string' || typeof value === 'number' ? new Date(value) : null;
  const valid = date !== null && !Number.isNaN(date.getTime());
  return (
    <time dateTime={valid ? date.toISOString() : undefined} title={valid ? date.toLocaleString() : undefined} className={cx('text-muted', className)}>
      {formatRelativeAge(value, lang, now)}
    </time>
  );
}
