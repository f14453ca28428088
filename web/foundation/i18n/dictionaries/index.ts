import { ACCOUNT_MANAGE_DICTIONARIES as accountManage } from '../../../account/manage/i18n';
import type { InterfaceLanguage } from '../languages';
import { de } from './de';
import { en } from './en';
import { es } from './es';
import { fr } from './fr';
import type { Dictionary } from './types';
import { SIGNIN_DICTIONARIES, SIGNIN_NAMESPACE } from '../../../account/signin/i18n';

export type { Dictionary } from './types';

// Account management's texts sit at the top level next to the base ones.
const BASE: Readonly<Record<InterfaceLanguage, Dictionary>> = {
  en: { ...en, ...accountManage.en },
  es: { ...es, ...accountManage.es },
  de: { ...de, ...accountManage.de },
  fr: { ...fr, ...accountManage.fr },
};

/** Feature folders keep their own dictionary files and register them here, each under its namespace. */
const REGISTERED: ReadonlyArray<readonly [string, Readonly<Record<InterfaceLanguage, Dictionary>>]> = [
  [SIGNIN_NAMESPACE, SIGNIN_DICTIONARIES],
];

function withRegistered(language: InterfaceLanguage): Dictionary {
  const merged: Dictionary = { ...BASE[language] };
  for (const [namespace, dictionaries] of REGISTERED) merged[namespace] = dictionaries[language];
  return merged;
}

export const DICTIONARIES: Readonly<Record<InterfaceLanguage, Dictionary>> = {
  en: withRegistered('en'),
  es: withRegistered('es'),
  de: withRegistered('de'),
  fr: withRegistered('fr'),
};
