import { describe, expect, it } from 'vitest';
import { scoreCommand, similarity } from './scoring';

describe('similarity', () => {
  it.each([
    ['', 'anything', 1],
    ['desk', 'DESK', 1000],
    ['des', 'DESK', 499],
    ['dash', 'dashboard', 495],
    ['board', 'dashboard', 200 - 4 - 4],
    ['xyz', 'dashboard', 0],
  ])('%j in %j → %d', (q, s, score) => {
    expect(similarity(q, s)).toBe(score);
  });
});

describe('scoreCommand', () => {
  const templates = { triggers: ['TEMPLATES', 'TEMPLATE', 'PRESETS', 'LAYOUT', 'DESK'], labels: ['Layout templates'] };
  const dashboard = { triggers: ['DASH', 'DASHBOARD', 'HOME'], labels: ['Tablero', 'Open Dashboard'] };
  it.each([
    ['an exact trigger in any case', 'home', dashboard, 10_000],
    ['an exact English label', 'open dashboard', dashboard, 10_000],
    ['an exact localized label', 'TABLERO', dashboard, 10_000],
    ['a trigger prefix', 'DES', templates, 499],
    ['half a label match when it beats the triggers', 'layout templates x', templates, 0],
    ['the better of trigger and label', 'lay', templates, 497],
    ['a label substring, halved', 'templ', { triggers: ['ZZZ'], labels: ['Layout templates'] }, (200 - 7 - 11) / 2],
  ])('%s', (_, text, command, score) => {
    expect(scoreCommand(text, command)).toBe(score);
  });
});
