/** The assistant's texts in every interface language, under "assistant". */
import type { LanguageDictionaries } from '../../foundation/i18n/dictionaries';
import { de } from './de';
import { en } from './en';
import { es } from './es';
import { fr } from './fr';

export const ASSISTANT_DICTIONARIES: LanguageDictionaries = { en, es, de, fr };

/** The welcome screen's starter questions, in the order they show. */
export const STARTER_KEYS = ['livePrice', 'analyze', 'compare', 'news', 'filings', 'macro'] as const;
