import { describe, expect, it } from 'vitest';
import { filingRows, formLabel, readFilings, readFundamentals, readPoliticianTrades, readRatings, targetPercent, type Filing } from './stockReaders';

const f = (form: string, filedDate = '2026-01-01'): Filing => ({ form, filedDate });

describe('Form 4 runs', () => {
  it.each([
    [['4', '4', '4', '4', '4'], ['run5']],
    [['4', '4'], ['4', '4']],
    [['10-Q', '4', '4', '4', '8-K', '4'], ['10-Q', 'run3', '8-K', '4']],
    [['4', '4', '4', '10-K', '4', '4'], ['run3', '10-K', '4', '4']],
  ])('%j → %j', (forms, rows) => {
    expect(filingRows(forms.map((x) => f(x))).map((r) => (r.kind === 'insider-run' ? `run${r.filings.length}` : r.filing.form))).toEqual(rows);
  });

  it('labels forms from the description, the table or the form itself', () => {
    expect(formLabel({ form: '10-K', description: 'Annual report for fiscal 2025' })).toBe('Annual report for fiscal 2025');
    expect(formLabel({ form: '10-Q/A', description: 'n/a' })).toBe('Quarterly Report (Amended)');
    expect(formLabel({ form: 'N-PX' })).toBe('N-PX');
  });
});

describe('stock readers', () => {
  it('fundamentals keep numbers and text, drop wrong types', () => {
    const data = readFundamentals({ keyStats: { peRatio: '28.5', marketCap: 'big', currentPrice: 190 }, company: { name: '<b>Apple</b>', totalEmployees: -3, address: { city: 'Cupertino' } }, dividends: [{ exDate: '2026-02-01', amount: 0.25, frequency: 4 }, { amount: 1 }] });
    expect(data?.keyStats).toEqual({ peRatio: 28.5, currentPrice: 190 });
    expect(data?.company).toEqual({ name: '<b>Apple</b>', city: 'Cupertino' });
    expect(data?.dividends).toHaveLength(1);
  });

  it.each([
    [250, 200, 25],
    [250, 0, null],
    [250, undefined, null],
    [undefined, 200, null],
  ])('target %s against price %s → %s', (target, price, pct) => expect(targetPercent(target, price)).toBe(pct));

  it('ratings, filings and politician trades', () => {
    expect(readRatings({ ratings: { totalAnalysts: 0 }, priceTarget: { consensus: 0 }, consensus: 'Moon' })).toEqual({ total: 0, counts: [0, 0, 0, 0, 0], target: {} });
    expect(readFilings({ filings: [{ form: '10-K', fileUrl: 'https://www.sec.gov/x' }, { form: 5 }] })).toEqual([{ form: '10-K', fileUrl: 'https://www.sec.gov/x' }]);
    expect(readPoliticianTrades([{ officialName: 'A B', party: 'Democrat', transactionType: 'Purchase', amount: '$1K' }, { officialName: 'x' }])).toHaveLength(1);
  });
});
