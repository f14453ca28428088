/** The watchlists' texts in every interface language. */
import type { LanguageDictionaries } from '../../foundation/i18n/dictionaries';
import { de } from './de';
import { en } from './en';
import { es } from './es';
import { fr } from './fr';

export const WATCHLIST_DICTIONARIES: LanguageDictionaries = { en, es, de, fr };
