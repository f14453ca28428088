/** The sign-in texts in every interface language, registered under the "signin" namespace. */
import type { Dictionary } from '../../../foundation/i18n/dictionaries/types';
import type { InterfaceLanguage } from '../../../foundation/i18n/languages';
import { de } from './de';
import { en } from './en';
import { es } from './es';
import { fr } from './fr';

export const SIGNIN_NAMESPACE = 'signin';
export const SIGNIN_DICTIONARIES: Readonly<Record<InterfaceLanguage, Dictionary>> = { en, es, de, fr };
