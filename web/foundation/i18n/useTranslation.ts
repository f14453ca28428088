import { useCallback } from 'react';
import { useLocaleStore } from './localeStore';
import { translateIn, type Translate } from './translate';

/** A lookup bound to the current language; the component re-renders when the language changes. */
export function useTranslation(): Translate {
  const locale = useLocaleStore((s) => s.locale);
  return useCallback<Translate>((key, params) => translateIn(locale, key, params), [locale]);
}
