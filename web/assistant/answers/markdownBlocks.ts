/**
 * Cuts markdown into top-level blocks at blank lines outside code fences, so a streaming answer
 * re-renders only its last, growing block. An indented line after a blank line continues the
 * block before it (a list item's second paragraph), so it is never cut off as code.
 */

const FENCE = /^\s{0,3}(```|~~~)/;

export function splitMarkdownBlocks(text: string): string[] {
  const blocks: string[] = [];
  let current: string[] = [];
  let fence: string | null = null;
  let blankSeen = false;

  for (const line of text.split('\n')) {
    if (fence === null && line.trim() === '') {
      if (current.length > 0) blankSeen = true;
      continue;
    }
    if (fence === null && blankSeen) {
      blankSeen = false;
      if (/^[ \t]/.test(line)) {
        current.push('');
      } else {
        blocks.push(current.join('\n'));
        current = [];
      }
    }
    const match = FENCE.exec(line);
    if (match) {
      const marker = match[1] as string;
      if (fence === null) fence = marker;
      else if (fence === marker) fence = null;
    }
    current.push(line);
  }
  if (current.length > 0) blocks.push(current.join('\n'));
  return blocks;
}
