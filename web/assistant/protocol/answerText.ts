/**
 * Keeps server failure text and the duplicated disclaimer footer out of an answer. Only the
 * server's own failure sentence counts as failure text: ordinary wording that happens to share a
 * phrase with an error ("not a function of the rate") is part of the answer.
 */

/** The sentence the server writes into an answer when it fails. */
export const FAILURE_SENTINEL = 'I hit a technical problem processing that request';

/** Whether a streamed piece is the server's failure text leaking into an answer already written. */
export function isLeakedFailurePiece(currentContent: string, piece: string): boolean {
  return currentContent !== '' && piece.includes(FAILURE_SENTINEL);
}

/** Whether the completion's full text should be ignored in favour of what was streamed. */
export function isLeakedFullContent(currentContent: string, fullContent: string): boolean {
  return currentContent !== '' && fullContent.includes(FAILURE_SENTINEL);
}

const INTERNAL_MARKERS = ['buildQualityFlags', 'eval_service'];

/** The final answer text with any trailing failure text cut off. */
export function scrubFinalText(text: string): string {
  if (text.length <= 20) return text;
  let result = text;
  const at = result.indexOf(FAILURE_SENTINEL);
  if (at > 20) result = result.slice(0, at).trimEnd();
  if (INTERNAL_MARKERS.some((marker) => result.includes(marker))) {
    const tail = result.search(/\n[ \t]*\n\s*I hit a technical/);
    if (tail !== -1) result = result.slice(0, tail);
  }
  return result;
}

/**
 * A disclaimer as shown: without a leading rule of three or more "-" or "*", without surrounding
 * asterisks and blanks. Empty when nothing is left.
 */
export function cleanDisclaimer(text: string): string {
  return text
    .replace(/^[-*]{3,}\s*/, '')
    .replace(/^\*+|\*+$/g, '')
    .trim();
}

// One or two line breaks, a rule of three hyphens, then an italic disclaimer line at the very end.
const DISCLAIMER_FOOTER = /(?:\r?\n){1,2}---\r?\n\*(?:Informational purposes only|Solo con fines informativos)[^*\n]*\*\s*$/;

/** The answer without the disclaimer footer the model may have appended itself. */
export function cutDisclaimerFooter(content: string): string {
  const match = DISCLAIMER_FOOTER.exec(content);
  if (!match) return content;
  return content.slice(0, match.index).trimEnd();
}
