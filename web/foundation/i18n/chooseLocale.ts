import { FALLBACK_LANGUAGE, isInterfaceLanguage, type InterfaceLanguage } from './languages';

/**
 * The interface language: a stored override when it names one of ours, else the system language
 * when it is Spanish, German or French, else English. Regional tags count by their language
 * ("es-MX" is Spanish; "pt-BR" falls back to English).
 */
export function chooseInterfaceLanguage(override: string | null, systemTag: string | null | undefined): InterfaceLanguage {
  if (isInterfaceLanguage(override)) return override;
  const tag = (systemTag ?? '').toLowerCase();
  if (tag.startsWith('es')) return 'es';
  if (tag.startsWith('de')) return 'de';
  if (tag.startsWith('fr')) return 'fr';
  return FALLBACK_LANGUAGE;
}
