/**
 * The language the AI assistant answers in. It may differ from the interface language and offers
 * more languages; "auto" follows the interface.
 */
import { analytics } from '../analytics/facade';
import { LOCALE_KEYS } from '../storage/keys';
import { readString, removeKey, writeString } from '../storage/storage';

export const AI_LANGUAGES = ['auto', 'en', 'es', 'pt', 'fr', 'de', 'it', 'nl', 'ja', 'ko', 'zh', 'hi', 'tr'] as const;
export type AiLanguage = (typeof AI_LANGUAGES)[number];

/** Names shown in the settings list; each language names itself. "auto" is localized by the caller. */
export const AI_LANGUAGE_NAMES: Readonly<Record<Exclude<AiLanguage, 'auto'>, string>> = {
  en: 'English',
  es: 'Español',
  pt: 'Português',
  fr: 'Français',
  de: 'Deutsch',
  it: 'Italiano',
  nl: 'Nederlands',
  ja: '日本語',
  ko: '한국어',
  zh: '简体中文',
  hi: 'हिन्दी',
  tr: 'Türkçe',
};

/** Dictionary key of the localized "Auto (follow interface)" label. */
export const AI_LANGUAGE_AUTO_LABEL_KEY = 'g8.aiLanguage.auto';

export function isAiLanguage(value: unknown): value is AiLanguage {
  return typeof value === 'string' && (AI_LANGUAGES as readonly string[]).includes(value);
}

export function aiLanguage(): AiLanguage {
  const stored = readString(LOCALE_KEYS.aiLanguage);
  return isAiLanguage(stored) ? stored : 'auto';
}

export function setAiLanguage(code: AiLanguage): void {
  if (code === 'auto') removeKey(LOCALE_KEYS.aiLanguage);
  else writeString(LOCALE_KEYS.aiLanguage, code);
  analytics.emit('settings', 'changed', { key: 'ai_language', value: code });
}

/** The `locale` sent with chat requests: the AI language, or the interface language when "auto". */
export function chatLocale(interfaceLanguage: string): string {
  const chosen = aiLanguage();
  return chosen === 'auto' ? interfaceLanguage : chosen;
}
