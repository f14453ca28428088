import { describe, expect, it } from 'vitest';
import { DICTIONARIES, type Dictionary } from './dictionaries';
import { INTERFACE_LANGUAGES } from './languages';

function leafKeys(dictionary: Dictionary, prefix = ''): string[] {
  return Object.entries(dictionary).flatMap(([name, value]) =>
    typeof value === 'string' ? [`${prefix}${name}`] : leafKeys(value, `${prefix}${name}.`),
  );
}

function placeholders(text: string): string[] {
  return [...text.matchAll(/\{(\w+)\}/g)].map((m) => m[1]!).sort();
}

function textAt(dictionary: Dictionary, key: string): string {
  return key.split('.').reduce<Dictionary | string>((node, part) => (node as Dictionary)[part]!, dictionary) as string;
}

const english = leafKeys(DICTIONARIES.en).sort();

describe('dictionaries', () => {
  it.each(INTERFACE_LANGUAGES.filter((l) => l !== 'en'))('%s has exactly the English keys', (language) => {
    expect(leafKeys(DICTIONARIES[language]).sort()).toEqual(english);
  });

  it.each(INTERFACE_LANGUAGES)('%s has no empty texts and keeps the English placeholders', (language) => {
    for (const key of english) {
      const text = textAt(DICTIONARIES[language], key);
      expect(text.trim(), `${language}:${key}`).not.toBe('');
      expect(placeholders(text), `${language}:${key}`).toEqual(placeholders(textAt(DICTIONARIES.en, key)));
    }
  });
});
