import { describe, expect, it } from 'vitest';
import { cleanDisclaimer, cutDisclaimerFooter, isLeakedFailurePiece, scrubFinalText } from './answerText';
import { failureReason } from './failureReason';

const SENTINEL = 'I hit a technical problem processing that request. Please try again in a few seconds.';

describe('leaked failure pieces', () => {
  it.each<[string, string, string, boolean]>([
    ['the sentinel after real content', 'Apple rose 2%.', SENTINEL, true],
    ['the sentinel as the only answer', '', SENTINEL, false],
    ['ordinary wording about functions', 'The yield is ', 'not a function of the rate alone.', false],
    ['ordinary wording about quality', 'Watch the ', 'qualityFlags column in the filing.', false],
  ])('%s', (_name, content, piece, dropped) => {
    expect(isLeakedFailurePiece(content, piece)).toBe(dropped);
  });
});

describe('completion scrub', () => {
  it.each<[string, string, string]>([
    ['short text is left alone', 'Too short. ' + SENTINEL.slice(0, 5), 'Too short. I hit'],
    ['the sentinel beyond 20 characters is cut', `Apple closed at 190 today.\n\n${SENTINEL}`, 'Apple closed at 190 today.'],
    ['the sentinel at the start stays', `${SENTINEL} More text here`, `${SENTINEL} More text here`],
    [
      'internal markers cut the failure block',
      'Answer body that is long enough.\n\nI hit a technical snag: buildQualityFlags failed',
      'Answer body that is long enough.',
    ],
    ['an ordinary answer is kept whole', 'Margins are not a function of size alone, says the analyst.', 'Margins are not a function of size alone, says the analyst.'],
  ])('%s', (_name, text, expected) => {
    expect(scrubFinalText(text)).toBe(expected);
  });
});

describe('disclaimer cleaning', () => {
  it.each([
    ['--- *Informational purposes only.*', 'Informational purposes only.'],
    ['***Not advice***', 'Not advice'],
    ['  plain text  ', 'plain text'],
    ['---', ''],
    ['** **', ''],
    ['-- two dashes stay', '-- two dashes stay'],
  ])('%j → %j', (input, expected) => expect(cleanDisclaimer(input)).toBe(expected));
});

describe('disclaimer footer', () => {
  it.each([
    ['Body text.\n\n---\n*Informational purposes only — not advice.*\n  ', 'Body text.'],
    ['Cuerpo.\n---\n*Solo con fines informativos.*', 'Cuerpo.'],
    ['Body.\n\n---\n*Informational purposes only.*\n\nMore after it.', 'Body.\n\n---\n*Informational purposes only.*\n\nMore after it.'],
    ['Body.\n\n---\n*Something else.*', 'Body.\n\n---\n*Something else.*'],
  ])('%j', (input, expected) => expect(cutDisclaimerFooter(input)).toBe(expected));
});

describe('failure reasons', () => {
  it.each<[string, unknown, boolean, string]>([
    ['an ordinary question', { status: 400, code: 'PROMPT_TOO_LONG' }, false, 'failed'],
    ['Deep Search code', { status: 400, code: 'PROMPT_TOO_LONG' }, true, 'deep-too-long'],
    ['Deep Search detail', { status: 422, detail: 'query must be shorter than or equal to 2000 characters' }, true, 'deep-too-long'],
    ['Deep Search other 400', { status: 400, detail: 'bad' }, true, 'deep-rejected'],
    ['Deep Search server error', { status: 500 }, true, 'failed'],
    ['network failure', new TypeError('fetch failed'), true, 'failed'],
  ])('%s', (_name, error, deep, expected) => expect(failureReason(error, deep)).toBe(expected));
});
