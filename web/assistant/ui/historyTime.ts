/** A conversation's age: short relative time within a week, else month and day. */
const WEEK_MS = 7 * 24 * 3_600_000;

export function historyTime(iso: string | undefined, lang: string, now = Date.now()): string {
  const at = iso ? Date.parse(iso) : NaN;
  if (Number.isNaN(at)) return '';
  const age = Math.max(0, now - at);
  try {
    if (age < WEEK_MS) {
      const format = new Intl.RelativeTimeFormat(lang, { numeric: 'auto', style: 'narrow' });
      const seconds = Math.round(age / 1000);
      if (seconds < 45) return format.format(0, 'second');
      if (seconds < 3_600) return format.format(-Math.round(seconds / 60), 'minute');
      if (seconds < 86_400) return format.format(-Math.round(seconds / 3_600), 'hour');
      return format.format(-Math.round(seconds / 86_400), 'day');
    }
    return new Intl.DateTimeFormat(lang, { month: 'short', day: 'numeric' }).format(at);
  } catch {
    return '';
  }
}
