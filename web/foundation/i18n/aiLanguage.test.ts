import { describe, expect, it } from 'vitest';
import { aiLanguage, chatLocale, setAiLanguage } from './aiLanguage';

describe('AI answer language', () => {
  it.each([
    [null, 'en', 'en'],
    ['ja', 'en', 'ja'],
    ['auto', 'de', 'de'],
    ['xx', 'fr', 'fr'],
  ])('stored %s with interface %s sends %s', (stored, interfaceLanguage, expected) => {
    if (stored !== null) localStorage.setItem('vask:ai-language', stored);
    expect(chatLocale(interfaceLanguage)).toBe(expected);
  });

  it('stores a language and removes the key for "auto"', () => {
    setAiLanguage('ko');
    expect(localStorage.getItem('vask:ai-language')).toBe('ko');
    expect(aiLanguage()).toBe('ko');
    setAiLanguage('auto');
    expect(localStorage.getItem('vask:ai-language')).toBeNull();
    expect(aiLanguage()).toBe('auto');
  });
});
