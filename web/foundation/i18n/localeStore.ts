/**
 * The current interface language. Chosen when this module loads and re-evaluated only when the
 * stored override changes; the automatic choice is never persisted.
 */
import { create } from 'zustand';
import { LOCALE_KEYS } from '../storage/keys';
import { readString, removeKey, writeString } from '../storage/storage';
import { chooseInterfaceLanguage } from './chooseLocale';
import { isInterfaceLanguage, type InterfaceLanguage } from './languages';

interface LocaleState {
  locale: InterfaceLanguage;
  setLocale: (locale: InterfaceLanguage) => void;
}

function systemLanguageTag(): string | null {
  return typeof navigator === 'undefined' ? null : (navigator.language ?? null);
}

function storedOverride(): InterfaceLanguage | null {
  const value = readString(LOCALE_KEYS.localeOverride);
  return isInterfaceLanguage(value) ? value : null;
}

export const useLocaleStore = create<LocaleState>((set, get) => ({
  locale: chooseInterfaceLanguage(storedOverride(), systemLanguageTag()),
  setLocale: (locale) => {
    // Only a real change notifies, so components re-render only when the language moves.
    if (get().locale !== locale) set({ locale });
  },
}));

export function currentLocale(): InterfaceLanguage {
  return useLocaleStore.getState().locale;
}

let rawLocaleCache: string | null = null;

/** The override when set, else the system's full language tag (for example "en-US"), else "en". */
export function rawLocale(): string {
  if (rawLocaleCache === null) rawLocaleCache = storedOverride() ?? systemLanguageTag() ?? 'en';
  return rawLocaleCache;
}

/** Picks the language again from the override and the system language. */
export function reevaluateLocale(): void {
  rawLocaleCache = null;
  useLocaleStore.getState().setLocale(chooseInterfaceLanguage(storedOverride(), systemLanguageTag()));
}

/** Stores an interface-language override, or removes it with "auto". */
export function setLocaleOverride(code: InterfaceLanguage | 'auto'): void {
  if (code === 'auto') removeKey(LOCALE_KEYS.localeOverride);
  else writeString(LOCALE_KEYS.localeOverride, code);
  reevaluateLocale();
}
