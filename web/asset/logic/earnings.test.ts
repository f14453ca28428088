import { describe, expect, it } from 'vitest';
import { consensusState, epsChipRows, readEarnings, type EarningsView } from './earnings';
import { epsQuestion } from './stockQuestions';
import { earningsLine } from './stockStateLines';

const evidenced = (end: string, eps: number, currency = 'USD', epsStatus = 'available') => ({
  date: '2099-01-01', epsActual: eps, revenueActual: 1e9, epsEstimate: 9,
  evidence: {
    version: 1, source: 'income_statement', periodEnd: end, fiscalPeriod: 'Q2', fiscalYear: '2026', currency,
    epsActual: { status: epsStatus, basis: 'basic' }, revenueActual: { status: 'available' }, epsEstimate: { status: 'withheld_not_comparable' },
  },
});
const legacy = (date: string, eps: unknown, revenue: unknown = 0) => ({ date, fiscalPeriod: 'Q1', fiscalYear: 2026, epsActual: eps, revenueActual: revenue });

describe('earnings view', () => {
  it('reads evidenced rows from their evidence: period end, basis, currency, withheld estimate', () => {
    const view = readEarnings({ history: [evidenced('2026-06-30', 1.5)] }) as EarningsView;
    expect(view.rows).toEqual([
      { legacy: false, date: '2026-06-30', fiscalPeriod: 'Q2', fiscalYear: '2026', eps: 1.5, epsBasis: 'basic', revenue: 1e9, currency: 'USD', estimateWithheld: true },
    ]);
    expect(view.currency).toBe('USD');
    expect(consensusState(view)).toBe('withheld');
  });

  it.each([
    ['legacy zero EPS and revenue read as not reported', [legacy('2026-05-01', 0, 0)], { eps: undefined, revenue: undefined, legacy: true }],
    ['legacy non-zero figures are kept without basis or currency', [legacy('2026-05-01', '2.1', 5)], { eps: 2.1, revenue: 5, epsBasis: undefined, currency: undefined }],
    ['evidence version 2 falls back to legacy reading', [{ ...evidenced('2026-06-30', 1.5), evidence: { ...evidenced('x', 1).evidence, version: 2 } }], { legacy: true, date: '2099-01-01', currency: undefined }],
    ['EPS whose evidence is not available is hidden', [evidenced('2026-06-30', 1.5, 'USD', 'missing')], { eps: undefined, revenue: 1e9 }],
    ['a currency that is not an ISO code is dropped', [evidenced('2026-06-30', 1.5, 'usd')], { currency: undefined }],
  ])('%s', (_name, history, expected) => {
    const row = (readEarnings({ history }) as EarningsView).rows[0] as unknown as Record<string, unknown>;
    expect(Object.fromEntries(Object.keys(expected).map((key) => [key, row[key]]))).toEqual(expected);
  });

  it.each([
    [['USD', 'USD'], 'USD', false],
    [['USD', 'EUR'], undefined, true],
    [['USD', null], undefined, false],
  ])('row currencies %j → view currency %s, mixed %s', (currencies, currency, mixed) => {
    const history = currencies.map((c, i) => (c ? evidenced(`2026-0${i + 1}-28`, 1, c) : legacy(`2026-0${i + 1}-28`, 1)));
    const view = readEarnings({ history }) as EarningsView;
    expect(view.currency).toBe(currency);
    expect(view.mixedCurrency).toBe(mixed);
  });

  it('reads the upcoming date and estimates from calendar evidence, legacy zeros as not reported, "unknown" time dropped', () => {
    const next = (evidence: unknown) => readEarnings({ history: [], nextEarnings: { date: '2027-01-01', time: 'unknown', epsEstimate: 0, revenueEstimate: 7, evidence } })?.upcoming;
    expect(next({ version: 1, source: 'earnings_calendar', scheduledReportDate: '2027-01-28', epsEstimate: { status: 'available' }, revenueEstimate: { status: 'stale' } }))
      .toEqual({ legacy: false, date: '2027-01-28', epsEstimate: 0 });
    expect(next(null)).toEqual({ legacy: true, date: '2027-01-01', revenueEstimate: 7 });
    expect(readEarnings('oops')).toBeNull();
  });

  it('offers EPS chips for the six newest rows with EPS, oldest first, only when two exist', () => {
    const history = Array.from({ length: 8 }, (_, i) => evidenced(`2025-0${i + 1}-28`, i + 1));
    expect(epsChipRows(readEarnings({ history }) as EarningsView).map((r) => r.eps)).toEqual([3, 4, 5, 6, 7, 8]);
    expect(epsChipRows(readEarnings({ history: [evidenced('2026-01-01', 1), legacy('2026-02-01', 0)] }) as EarningsView)).toEqual([]);
  });
});

describe('earnings questions and state line', () => {
  it('asks about an evidenced row by period end and a legacy row by provider date', () => {
    const [evidencedRow] = (readEarnings({ history: [evidenced('2026-06-30', 1.5)] }) as EarningsView).rows;
    const [legacyRow] = (readEarnings({ history: [legacy('2026-05-01', 2)] }) as EarningsView).rows;
    expect(epsQuestion('AAPL', evidencedRow!)).toEqual({
      label: 'Ask AI about reported EPS 1.5 for 2026-06-30',
      prompt: 'Analyze the reported earnings of AAPL for the period ending 2026-06-30. On screen: EPS 1.5 (basic), currency USD. Historical consensus and surprise are not available on screen; do not infer a beat or miss.',
    });
    expect(epsQuestion('AAPL', legacyRow!).prompt).toContain('for the provider date 2026-05-01. On screen: EPS 2 (basis not reported), currency not reported.');
  });

  it('states up to four EPS rows, the consensus caveat and the unconfirmed next date', () => {
    const history = Array.from({ length: 5 }, (_, i) => evidenced(`2026-0${i + 1}-28`, i + 1));
    const line = earningsLine(readEarnings({ history, nextEarnings: { date: '2026-08-01', epsEstimate: 0 } }) as EarningsView);
    expect(line).toBe(
      'Reported EPS (statement period end, USD): 2026-05-28 EPS 5 (basic); 2026-04-28 EPS 4 (basic); 2026-03-28 EPS 3 (basic); 2026-02-28 EPS 2 (basic). ' +
        'Historical EPS consensus and surprise: not available on screen; do not infer a beat or miss. ' +
        'Next earnings scheduled 2026-08-01 (calendar date, not confirmed): EPS estimate not reported, revenue estimate not reported.',
    );
  });
});
