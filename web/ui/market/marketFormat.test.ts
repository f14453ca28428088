import { describe, expect, it } from 'vitest';
import { directionOf, formatChange, formatSignedFixed } from './marketFormat';

describe('market cell formats', () => {
  it.each([
    // value, digits, direction, signed text (en)
    [1.25, 2, 'up', '+1.25'],
    [-0.4, 2, 'down', '-0.40'],
    [0, 2, 'flat', '0.00'],
    [0.004, 2, 'flat', '0.00'],
    [-0.004, 2, 'flat', '0.00'],
    [0.005, 2, 'up', '+0.01'],
    [-0.0004, 4, 'down', '-0.0004'],
    [1234.5, 2, 'up', '+1,234.50'],
    ['3.1', 1, 'up', '+3.1'],
    [Number.NaN, 2, 'flat', '--'],
    [null, 2, 'flat', '--'],
    ['abc', 2, 'flat', '--'],
  ] as const)('%s at %i digits is %s, "%s"', (value, digits, direction, text) => {
    expect(directionOf(value, digits)).toBe(direction);
    expect(formatSignedFixed(value, 'en', digits)).toBe(text);
  });

  it.each([
    ['en', 1.5, 0.84, '+1.50 (+0.84%)'],
    ['en', -2, -1.2, '-2.00 (-1.20%)'],
    ['en', 0, 0, '0.00 (0.00%)'],
    ['de', -1234.5, -3.25, '-1.234,50 (-3,25 %)'],
    ['fr', 1.5, 0.84, '+1,50 (+0,84 %)'],
    ['en', undefined, 2.5, '+2.50%'],
    ['en', 1.5, undefined, '+1.50'],
  ] as const)('%s: change %s and %s%% read "%s"', (lang, change, percent, text) => {
    expect(formatChange(change, percent, lang).replace(/\u202f|\u00a0/g, ' ')).toBe(text);
  });
});
