/**
 * Command labels: the dictionary text under "commandPalette.cmd.<key>" when a translator is at
 * hand, otherwise the command's own English text with its parameters filled in.
 */
import { substitute, type Translate, type TranslationParams } from './translate';

export function commandLabel(key: string, englishFallback: string, params?: TranslationParams, t?: Translate): string {
  if (!t) return substitute(englishFallback, params);
  const lookupKey = `commandPalette.cmd.${key}`;
  const text = t(lookupKey, params);
  // A missing text comes back as its key; the command's own wording reads better than that.
  return text === lookupKey ? substitute(englishFallback, params) : text;
}
