/**
 * Dictionary lookup: the current language, then English, then the key itself, so a missing text
 * shows its key and never an empty string.
 */
import { DICTIONARIES, type Dictionary } from './dictionaries';
import { FALLBACK_LANGUAGE, type InterfaceLanguage } from './languages';
import { currentLocale } from './localeStore';

export type TranslationParams = Readonly<Record<string, string | number | boolean | null | undefined>>;
export type Translate = (key: string, params?: TranslationParams) => string;

export function lookup(dictionary: Dictionary, key: string): string | null {
  let node: Dictionary | string | undefined = dictionary;
  for (const part of key.split('.')) {
    if (typeof node !== 'object' || node === null || !Object.prototype.hasOwnProperty.call(node, part)) return null;
    node = node[part];
  }
  return typeof node === 'string' ? node : null;
}

const PLACEHOLDER = /\{([A-Za-z0-9_]+)\}/g;

/**
 * Replaces every "{name}" that has a param. One pass over the template: text inserted by a param
 * is never scanned again, so a value that itself contains "{count}" stays as given.
 */
export function substitute(template: string, params?: TranslationParams): string {
  if (!params) return template;
  return template.replace(PLACEHOLDER, (whole, name: string) =>
    Object.prototype.hasOwnProperty.call(params, name) ? String(params[name]) : whole,
  );
}

export function translateIn(language: InterfaceLanguage, key: string, params?: TranslationParams): string {
  const text = lookup(DICTIONARIES[language], key) ?? lookup(DICTIONARIES[FALLBACK_LANGUAGE], key) ?? key;
  return substitute(text, params);
}

/** Lookup for code outside components, in the language current at the call. */
export function translate(key: string, params?: TranslationParams): string {
  return translateIn(currentLocale(), key, params);
}
