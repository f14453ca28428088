/** Account management's texts, merged into the shared dictionaries. */
import type { Dictionary } from '../../../foundation/i18n/dictionaries/types';
import type { InterfaceLanguage } from '../../../foundation/i18n/languages';
import { de } from './de';
import { en } from './en';
import { es } from './es';
import { fr } from './fr';

export const ACCOUNT_MANAGE_DICTIONARIES: Readonly<Record<InterfaceLanguage, Dictionary>> = { en, es, de, fr };
