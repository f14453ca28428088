import { describe, expect, it } from 'vitest';
import { readIntroStep } from './introSteps';

describe('the stored introduction screen', () => {
  it.each([
    [null, 0],
    ['0', 0],
    ['1', 1],
    ['2', 0],
    ['-1', 0],
    ['1.5', 0],
    ['one', 0],
  ])('%j reads as %i', (raw, step) => {
    expect(readIntroStep(raw)).toBe(step);
  });
});
