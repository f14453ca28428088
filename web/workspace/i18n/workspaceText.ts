/**
 * The workspace's own texts, looked up like the shared dictionaries: the current language, then
 * English, then the shared dictionaries, then the key itself.
 */
import { useCallback } from 'react';
import { DICTIONARIES } from '../../foundation/i18n/dictionaries';
import type { Dictionary } from '../../foundation/i18n/dictionaries/types';
import type { InterfaceLanguage } from '../../foundation/i18n/languages';
import { currentLocale, useLocaleStore } from '../../foundation/i18n/localeStore';
import { lookup, substitute, type Translate, type TranslationParams } from '../../foundation/i18n/translate';
import { de } from './de';
import { en } from './en';
import { es } from './es';
import { fr } from './fr';

const WORKSPACE_DICTIONARIES: Readonly<Record<InterfaceLanguage, Dictionary>> = { en, es, de, fr };

export function workspaceTextIn(language: InterfaceLanguage, key: string, params?: TranslationParams): string {
  const text =
    lookup(WORKSPACE_DICTIONARIES[language], key) ??
    lookup(WORKSPACE_DICTIONARIES.en, key) ??
    lookup(DICTIONARIES[language], key) ??
    lookup(DICTIONARIES.en, key) ??
    key;
  return substitute(text, params);
}

/** For code outside components: the language current at the call. */
export function workspaceText(key: string, params?: TranslationParams): string {
  return workspaceTextIn(currentLocale(), key, params);
}

export function useWorkspaceText(): Translate {
  const locale = useLocaleStore((s) => s.locale);
  return useCallback<Translate>((key, params) => workspaceTextIn(locale, key, params), [locale]);
}
