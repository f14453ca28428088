import { describe, expect, it } from 'vitest';
import { splitMarkdownBlocks } from './markdownBlocks';

describe('markdown blocks', () => {
  it.each<[string, string, string[]]>([
    ['paragraphs', 'One.\n\nTwo.\n\n\nThree.', ['One.', 'Two.', 'Three.']],
    ['a fence keeps its blank lines', 'Intro\n\n```ts\nconst a = 1;\n\nconst b = 2;\n```\n\nAfter', ['Intro', '```ts\nconst a = 1;\n\nconst b = 2;\n```', 'After']],
    ['an unclosed fence runs to the end', 'Text\n\n```\ncode\n\nmore', ['Text', '```\ncode\n\nmore']],
    ['an indented paragraph continues its list item', '1. Item\n\n    more of it\n\n2. Next', ['1. Item\n\n    more of it', '2. Next']],
    ['a table stays whole', '| a | b |\n|---|---|\n| 1 | 2 |\n\nNote', ['| a | b |\n|---|---|\n| 1 | 2 |', 'Note']],
    ['nothing', '', []],
  ])('%s', (_name, text, blocks) => expect(splitMarkdownBlocks(text)).toEqual(blocks));
});
