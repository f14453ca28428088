import { describe, expect, it } from 'vitest';
import { cutGraphemes, fallbackGraphemes, type GraphemeSplitter } from './graphemes';

const a39 = 'a'.repeat(39);

const splitters: Array<[string, GraphemeSplitter | undefined]> = [
  ['Intl.Segmenter', undefined],
  ['the fallback', fallbackGraphemes],
];

/** True when the text holds a surrogate half without its partner. */
const hasLoneSurrogate = (text: string) => /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/.test(text);

describe.each(splitters)('cutGraphemes with %s', (_name, split) => {
  it.each<[string, string, string, boolean]>([
    ['plain text over the limit', 'a'.repeat(45), 'a'.repeat(40), true],
    ['plain text at the limit', 'a'.repeat(40), 'a'.repeat(40), false],
    ['an emoji as the 40th character (41 UTF-16 units)', `${a39}👍`, `${a39}👍`, false],
    ['an emoji with a skin tone at the cut', `${a39}👍🏽b`, `${a39}👍🏽`, true],
    ['a ZWJ family at the cut', `${a39}👨‍👩‍👧tail`, `${a39}👨‍👩‍👧`, true],
    ['two flags: only the first fits', `${a39}🇪🇸🇫🇷`, `${a39}🇪🇸`, true],
    ['a letter with a combining accent', `${a39}e\u0301x`, `${a39}e\u0301`, true],
    ['a keycap', `${a39}1\uFE0F\u20E3!`, `${a39}1\uFE0F\u20E3`, true],
    ['a subdivision flag made of tags', `${a39}🏴󠁧󠁢󠁳󠁣󠁴󠁿.`, `${a39}🏴󠁧󠁢󠁳󠁣󠁴󠁿`, true],
    ['emoji only', '😀'.repeat(45), '😀'.repeat(40), true],
  ])('%s', (_case, text, expected, cut) => {
    const result = cutGraphemes(text, 40, split);
    expect(result).toEqual({ text: expected, cut });
    expect(hasLoneSurrogate(result.text)).toBe(false);
  });
});

describe('an engine without Intl.Segmenter', () => {
  it('still cuts whole characters', async () => {
    const { vi } = await import('vitest');
    vi.stubGlobal('Intl', { ...Intl, Segmenter: undefined });
    vi.resetModules();
    try {
      const fresh = await import('./graphemes');
      expect(fresh.cutGraphemes(`${a39}👨‍👩‍👧tail`, 40)).toEqual({ text: `${a39}👨‍👩‍👧`, cut: true });
    } finally {
      vi.unstubAllGlobals();
    }
  });
});
