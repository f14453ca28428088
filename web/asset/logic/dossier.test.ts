import { describe, expect, it } from 'vitest';
import { cacheTimeText, periodOption } from './dossier';

describe('dossier texts', () => {
  it.each([
    ['2026-03-04T15:16:17Z', '2026-03-04 15:16:17 UTC'],
    ['2026-03-04T17:16:17.250+02:00', '2026-03-04 15:16:17 UTC'],
    ['2026-03-04T15:16:17', null],
    ['2026-02-30T10:00:00Z', null],
    ['yesterday', null],
    [undefined, null],
  ])('cache time %s → %s', (value, text) => {
    expect(cacheTimeText(value)).toBe(text);
  });

  it.each([
    [{ period: 'Q2', endDate: '2026-06-30', fiscalYear: '2026' }, 'Q2 · ends 2026-06-30 · FY 2026'],
    [{ period: '2026-06-30', endDate: '2026-06-30' }, '2026-06-30'],
    [{ period: 'FY' }, 'FY'],
  ])('period option %j → %s', (period, text) => {
    expect(periodOption({ values: {}, evidence: null, ...period })).toBe(text);
  });
});
