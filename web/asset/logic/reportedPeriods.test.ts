import { describe, expect, it } from 'vitest';
import { epsLabel, fcfFormulaText, statementLine, valueLine } from './provenance';
import { factChart, readEvidence, readPeriods, type ReportedPeriod } from './reportedPeriods';

/** A version 1 evidence record as the reference server writes it, with overrides per statement. */
function evidence(opts: { end?: string; currency?: string; unit?: string; epsUnit?: string; source?: string; basic?: string } = {}) {
  const currency = opts.currency ?? 'USD';
  const end = opts.end ?? '2026-06-30';
  return {
    version: 1,
    epsBasis: { basicEps: opts.basic ?? 'basic', dilutedEps: 'diluted' },
    fcfBasis: 'operating_minus_abs_capex',
    income: {
      startDate: '2026-04-01', endDate: end, currency, fiscalYear: '2026',
      fields: {
        revenue: { sourceField: opts.source ?? 'Revenues', unit: opts.unit ?? currency },
        basicEps: { sourceField: 'EarningsPerShareBasic', unit: opts.epsUnit ?? `${currency}/share` },
      },
    },
    cashFlow: { startDate: '2026-04-01', endDate: end, currency, fiscalYear: '2026', fields: { freeCashFlow: { sourceField: 'FreeCashFlow', unit: currency } } },
    balance: { startDate: null, endDate: end, currency, fiscalYear: '2026', fields: {} },
  };
}

const period = (name: string, end: string, revenue: number, ev: unknown = evidence({ end })) => ({ period: name, endDate: end, fiscalYear: 2026, revenue, basicEps: 1.25, evidence: ev });

describe('reported periods', () => {
  it('sorts by the income statement end date, newest first, invalid dates last, at most eight', () => {
    const rows = [
      period('Q1', '2026-03-31', 1),
      { ...period('bad', '2026-02-30', 2), evidence: null },
      period('Q3', '2026-09-30', 3),
      // the evidence's income end wins over the period's own date
      period('Q2', '1999-01-01', 4, evidence({ end: '2026-06-30' })),
      ...Array.from({ length: 6 }, (_, i) => period(`Y${i}`, `202${i}-12-31`, i)),
    ];
    const read = readPeriods(rows);
    expect(read.map((p) => p.period)).toEqual(['Q3', 'Q2', 'Q1', 'Y5', 'Y4', 'Y3', 'Y2', 'Y1']);
    expect(readPeriods([{ ...period('x', 'soon', 1), evidence: null }, period('y', '2020-01-01', 1)]).map((p) => p.period)).toEqual(['y', 'x']);
  });

  it.each([
    ['version 2', { ...evidence(), version: 2 }],
    ['unknown EPS basis word', { ...evidence(), epsBasis: { basicEps: 'gaap', dilutedEps: 'diluted' } }],
    ['statement missing rather than null', { ...evidence(), balance: undefined }],
    ['numeric currency', { ...evidence(), income: { ...evidence().income, currency: 840 } }],
    ['field without source', { ...evidence(), income: { ...evidence().income, fields: { revenue: { unit: 'USD' } } } }],
  ])('rejects evidence with %s, keeping the values and reporting no provenance', (_name, ev) => {
    expect(readEvidence(ev)).toBeNull();
    const [p] = readPeriods([period('Q2', '2026-06-30', 1000, ev)]) as [ReportedPeriod];
    expect(p.values.revenue).toBe(1000);
    expect(statementLine(p, 'income')).toBe('Income · End: Not reported · Start: Not reported · Currency: Not reported');
    expect(valueLine(p, 'revenue')).toBe('Unit / scale: Not reported · Currency: Not reported');
    expect(epsLabel(p, 'basicEps')).toBe('EPS');
    expect(epsLabel(p, 'dilutedEps')).toBe('EPS, second provider figure');
    expect(fcfFormulaText(p)).toBe('FCF formula not reported');
  });

  it('writes statement and value lines from valid evidence; balance reads "As of" without a start', () => {
    const [p] = readPeriods([period('Q2', '2026-06-30', 1000)]) as [ReportedPeriod];
    expect(statementLine(p, 'income')).toBe('Income · End: 2026-06-30 · Start: 2026-04-01 · Currency: USD');
    expect(statementLine(p, 'balance')).toBe('Balance · As of: 2026-06-30 · Currency: USD');
    expect(valueLine(p, 'basicEps')).toBe('Unit / scale: USD/share · Currency: USD');
    expect(valueLine(p, 'totalAssets')).toBe('Unit / scale: Not reported · Currency: USD');
    expect(epsLabel(p, 'basicEps')).toBe('Basic EPS');
    expect(epsLabel(p, 'dilutedEps')).toBe('Diluted EPS');
    expect(fcfFormulaText(p)).toBe('OCF − absolute CapEx');
  });

  it('keeps zero and string figures as reported and drops non-numbers', () => {
    const [p] = readPeriods([{ period: 'Q1', revenue: 0, netIncome: '12.5', ebitda: 'n/a', grossProfit: Infinity }]) as [ReportedPeriod];
    expect(p.values).toEqual({ revenue: 0, netIncome: 12.5 });
  });
});

describe('fact chart gate', () => {
  const two = (a: object, b: object) => [period('Q2', '2026-06-30', 110, evidence({ end: '2026-06-30', ...a })), period('Q1', '2026-03-31', 100, evidence({ end: '2026-03-31', ...b }))];

  it.each([
    ['same unit, currency and source', two({}, {}), 'revenue', true],
    ['revenue in different units', two({ unit: 'USD' }, { unit: 'USD thousands' }), 'revenue', false],
    ['different statement currencies', two({ currency: 'USD' }, { currency: 'EUR' }), 'revenue', false],
    ['different source fields', two({}, { source: 'SalesRevenueNet' }), 'revenue', false],
    ['the same end date twice', two({ end: '2026-03-31' }, {}), 'revenue', false],
    ['basic EPS with certified basis', two({}, {}), 'basicEps', true],
    ['EPS with one basis unknown', two({}, { basic: 'unknown' }), 'basicEps', false],
    ['one period without evidence', [period('Q2', '2026-06-30', 110), period('Q1', '2026-03-31', 100, null)], 'revenue', false],
    ['an invalid end date', two({ end: '2026-13-01' }, {}), 'revenue', false],
  ] as const)('%s → drawn: %s', (_name, rows, metric, drawn) => {
    expect(factChart(readPeriods(rows), metric) !== null).toBe(drawn);
  });

  it('needs two periods carrying the value and charts them oldest first with the unit', () => {
    const rows = readPeriods([period('Q2', '2026-06-30', 110), { ...period('Q1', '2026-03-31', 100), revenue: null }]);
    expect(factChart(rows, 'revenue')).toBeNull();
    const chart = factChart(readPeriods(two({}, {})), 'revenue');
    expect(chart).toEqual({ metric: 'revenue', unit: 'USD', points: [{ date: '2026-03-31', value: 100 }, { date: '2026-06-30', value: 110 }] });
  });
});
