/**
 * Cutting text by user-perceived characters, so a cut never splits an emoji, a flag or a letter
 * from its accent. Uses `Intl.Segmenter`; where the engine lacks it, a small rule set keeps the
 * common joined sequences (marks, variation selectors, skin tones, ZWJ sequences, flags) whole.
 */

/** Splits text into its characters one at a time, as the caller asks for them. */
export type GraphemeSplitter = (text: string) => Iterable<string>;

let segmenter: Intl.Segmenter | null | undefined;

function intlSplitter(): GraphemeSplitter | null {
  if (segmenter === undefined) {
    segmenter = typeof Intl !== 'undefined' && typeof Intl.Segmenter === 'function' ? new Intl.Segmenter(undefined, { granularity: 'grapheme' }) : null;
  }
  const active = segmenter;
  if (!active) return null;
  return function* (text) {
    for (const part of active.segment(text)) yield part.segment;
  };
}

const ZWJ = 0x200d;

/** Code points that always belong to the character before them. */
function extendsPrevious(cp: number): boolean {
  return (
    cp === ZWJ ||
    (cp >= 0xfe00 && cp <= 0xfe0f) || // variation selectors
    (cp >= 0x1f3fb && cp <= 0x1f3ff) || // skin tones
    (cp >= 0xe0020 && cp <= 0xe007f) || // tag sequences (subdivision flags)
    /\p{M}/u.test(String.fromCodePoint(cp))
  );
}

const isRegionalIndicator = (cp: number) => cp >= 0x1f1e6 && cp <= 0x1f1ff;

/** The fallback: whole code points, with the joined sequences above kept together. */
export function* fallbackGraphemes(text: string): Iterable<string> {
  let current = '';
  let previous = -1;
  let regionalRun = 0;
  for (const char of text) {
    const cp = char.codePointAt(0) as number;
    const joins =
      current !== '' &&
      (extendsPrevious(cp) ||
        previous === ZWJ ||
        (previous === 0x0d && cp === 0x0a) ||
        (isRegionalIndicator(cp) && regionalRun % 2 === 1));
    if (!joins && current !== '') {
      yield current;
      current = '';
    }
    regionalRun = isRegionalIndicator(cp) ? (joins ? regionalRun + 1 : 1) : 0;
    current += char;
    previous = cp;
  }
  if (current !== '') yield current;
}

/**
 * The text cut to at most `limit` characters and whether anything was cut. The splitter is the
 * engine's when there is one.
 */
export function cutGraphemes(text: string, limit: number, split: GraphemeSplitter = intlSplitter() ?? fallbackGraphemes): { text: string; cut: boolean } {
  let head = '';
  let count = 0;
  for (const grapheme of split(text)) {
    if (count === limit) return { text: head, cut: true };
    head += grapheme;
    count += 1;
  }
  return { text, cut: false };
}
