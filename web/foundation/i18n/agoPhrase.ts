/** "5 minutes ago" in the interface language, in the date library's wording (notification cards). */
import { formatDistanceToNow } from 'date-fns';
import { de, enUS, es, fr, type Locale } from 'date-fns/locale';
import type { InterfaceLanguage } from './languages';

const DATE_LOCALES: Record<InterfaceLanguage, Locale> = { en: enUS, es, de, fr };

export function formatAgo(moment: Date | number, lang: InterfaceLanguage): string {
  const date = typeof moment === 'number' ? new Date(moment) : moment;
  if (Number.isNaN(date.getTime())) return '--';
  return formatDistanceToNow(date, { addSuffix: true, locale: DATE_LOCALES[lang] });
}
