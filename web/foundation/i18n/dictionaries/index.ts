import { ACCOUNT_MANAGE_DICTIONARIES as accountManage } from '../../../account/manage/i18n';
import type { InterfaceLanguage } from '../languages';
import { de } from './de';
import { en } from './en';
import { es } from './es';
import { fr } from './fr';
import type { Dictionary } from './types';

export type { Dictionary } from './types';

export const DICTIONARIES: Readonly<Record<InterfaceLanguage, Dictionary>> = {
  en: { ...en, ...accountManage.en },
  es: { ...es, ...accountManage.es },
  de: { ...de, ...accountManage.de },
  fr: { ...fr, ...accountManage.fr },
};
