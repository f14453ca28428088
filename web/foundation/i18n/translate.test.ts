import { afterEach, describe, expect, it, vi } from 'vitest';
import { DICTIONARIES } from './dictionaries';
import { lookup, substitute, translateIn } from './translate';

describe('lookup and fallback', () => {
  afterEach(() => {
    delete (DICTIONARIES.en as Record<string, unknown>).testOnly;
  });

  it.each(['es', 'de', 'fr'] as const)('%s shows its own text, the English one when it lacks the key, and the key when nobody has it', (language) => {
    (DICTIONARIES.en as Record<string, unknown>).testOnly = { englishOnly: 'Only in English' };
    expect(translateIn(language, 'system.retry')).toBe((DICTIONARIES[language].system as Record<string, string>).retry);
    expect(translateIn(language, 'testOnly.englishOnly')).toBe('Only in English');
    expect(translateIn(language, 'testOnly.nowhere')).toBe('testOnly.nowhere');
  });

  it.each([
    ['a namespace rather than a text', 'system'],
    ['a path through a text', 'system.retry.more'],
    ['an inherited property', 'system.toString'],
    ['an empty key', ''],
  ])('does not accept %s', (_label, key) => {
    expect(lookup(DICTIONARIES.en, key)).toBeNull();
    expect(translateIn('en', key)).toBe(key);
  });
});

describe('placeholders', () => {
  it.each([
    ['{count} items', { count: 3 }, '3 items'],
    ['{count} of {count}', { count: 2 }, '2 of 2'],
    ['{a} and {b}', { b: 'B' }, '{a} and B'],
    ['{value}', { value: 0 }, '0'],
    ['{flag}', { flag: false }, 'false'],
  ])('%s with %j gives %s', (template, params, expected) => {
    expect(substitute(template, params)).toBe(expected);
  });

  it('never substitutes inside text that a parameter inserted', () => {
    expect(substitute('{name} has {count} alerts', { name: '{count}', count: 5 })).toBe('{count} has 5 alerts');
  });

  it('leaves the text untouched without parameters', () => {
    expect(substitute('{count} items')).toBe('{count} items');
  });
});

describe('translate outside components', () => {
  afterEach(() => vi.resetModules());

  it('uses the language current at the call', async () => {
    const { useLocaleStore } = await import('./localeStore');
    const { translate } = await import('./translate');
    useLocaleStore.getState().setLocale('de');
    expect(translate('system.connectionRestored')).toBe('Verbindung wiederhergestellt');
    useLocaleStore.getState().setLocale('en');
    expect(translate('system.connectionRestored')).toBe('Connection restored');
  });
});
