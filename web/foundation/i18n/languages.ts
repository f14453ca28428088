/** The interface languages and the formatting locale of each. English is the fallback. */

export const INTERFACE_LANGUAGES = ['en', 'es', 'de', 'fr'] as const;
export type InterfaceLanguage = (typeof INTERFACE_LANGUAGES)[number];
export const FALLBACK_LANGUAGE: InterfaceLanguage = 'en';

const FORMAT_LOCALES: Record<InterfaceLanguage, string> = {
  en: 'en-US',
  es: 'es-ES',
  de: 'de-DE',
  fr: 'fr-FR',
};

export function isInterfaceLanguage(value: unknown): value is InterfaceLanguage {
  return typeof value === 'string' && (INTERFACE_LANGUAGES as readonly string[]).includes(value);
}

/** The Intl locale used to format numbers and times for an interface language. */
export function formatLocale(code: string): string {
  return isInterfaceLanguage(code) ? FORMAT_LOCALES[code] : FORMAT_LOCALES[FALLBACK_LANGUAGE];
}
