import { describe, expect, it } from 'vitest';
import { frequencyName, latestDividends, periodicReports } from './stockListings';

describe('dividend listing', () => {
  it.each([
    [undefined, null],
    [1, { key: 'annual' }],
    [2, { key: 'semiAnnual' }],
    [4, { key: 'quarterly' }],
    [12, { key: 'monthly' }],
    [3, { key: 'perYear', count: 3 }],
  ])('frequency %s → %j', (frequency, name) => {
    expect(frequencyName(frequency)).toEqual(name);
  });

  it('keeps the six latest by ex-date whatever the reply order', () => {
    const rows = ['2025-02-01', '2026-05-01', '2025-08-01', '2026-02-01', '2024-11-01', '2025-11-01', '2025-05-01'].map((exDate) => ({ exDate, amount: 0.25 }));
    expect(latestDividends(rows).map((d) => d.exDate)).toEqual(['2026-05-01', '2026-02-01', '2025-11-01', '2025-08-01', '2025-05-01', '2025-02-01']);
  });
});

describe('periodic reports', () => {
  it('keeps annual and quarterly reports and their amendments, at most four', () => {
    const forms = ['8-K', '10-Q', '4', '10-K/A', '20-F', 'S-1', '40-F', '10-Q', '10-KT'];
    expect(periodicReports(forms.map((form) => ({ form }))).map((f) => f.form)).toEqual(['10-Q', '10-K/A', '20-F', '40-F']);
  });
});
