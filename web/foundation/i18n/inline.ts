/** Texts written next to the code that shows them, one entry per language. */
import { useCallback } from 'react';
import type { InterfaceLanguage } from './languages';
import { currentLocale, useLocaleStore } from './localeStore';

export interface InlineText<T extends string | readonly string[] = string> {
  en: T;
  es?: T;
  de?: T;
  fr?: T;
}

export function pickIn<T extends string | readonly string[]>(language: InterfaceLanguage, text: InlineText<T>): T {
  return text[language] ?? text.en;
}

/** The current language's entry of an inline object, or its English one. */
export function pick<T extends string | readonly string[]>(text: InlineText<T>): T {
  return pickIn(currentLocale(), text);
}

/** A server text with an optional Spanish variant: the variant shows only in Spanish. */
export function pickServerText(language: InterfaceLanguage, text: string, spanish?: string | null): string {
  return language === 'es' && spanish ? spanish : text;
}

export function useLanguage(): { lang: InterfaceLanguage; L: <T extends string | readonly string[]>(text: InlineText<T>) => T } {
  const lang = useLocaleStore((s) => s.locale);
  const L = useCallback(<T extends string | readonly string[]>(text: InlineText<T>) => pickIn(lang, text), [lang]);
  return { lang, L };
}
