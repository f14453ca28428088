import { describe, expect, it } from 'vitest';
import { readPeriods } from './reportedPeriods';
import { reportedFactsQuestion } from './stockQuestions';
import { reportedFactsLine, stockStateLines } from './stockStateLines';

const evidence = {
  version: 1,
  epsBasis: { basicEps: 'basic', dilutedEps: 'unknown' },
  fcfBasis: 'operating_plus_investing_approximation',
  income: { startDate: '2026-04-01', endDate: '2026-06-30', currency: 'EUR', fiscalYear: '2026', fields: { revenue: { sourceField: 'Revenue', unit: 'EUR' }, basicEps: { sourceField: 'EPS', unit: null } } },
  cashFlow: { startDate: '2026-04-01', endDate: '2026-06-30', currency: 'EUR', fiscalYear: '2026', fields: { freeCashFlow: { sourceField: 'FCF', unit: 'EUR' } } },
  balance: null,
};

describe('stock lines of the state block', () => {
  const periods = readPeriods([{ period: 'Q2', endDate: '2026-06-30', revenue: 1234.5, basicEps: 0.42, freeCashFlow: -5, ebitda: 99, evidence }]);

  it('lists each period with its statements, present metrics, value lines, basis and formula, then the notes', () => {
    expect(reportedFactsLine(periods)).toBe(
      'Reported financial facts (newest first): Q2; Income · End: 2026-06-30 · Start: 2026-04-01 · Currency: EUR; ' +
        'Cash flow · End: 2026-06-30 · Start: 2026-04-01 · Currency: EUR; Balance · As of: Not reported · Currency: Not reported; ' +
        'revenue 1234.5 (Unit / scale: EUR · Currency: EUR); basicEps 0.42 (Unit / scale: Not reported · Currency: EUR; EPS basis: Basic); ' +
        'freeCashFlow -5 (Unit / scale: EUR · Currency: EUR; OCF + investing cash flow (FCF approximation)). ' +
        'Margins, QoQ and TTM withheld: period coverage, units and accounting scope not certified. ' +
        'Duration and comparability not certified. Dated points are isolated facts, not a comparable trend.',
    );
  });

  it('lists at most six periods and nothing without periods or earnings', () => {
    const many = readPeriods(Array.from({ length: 8 }, (_, i) => ({ period: `P${i}`, endDate: `201${i}-12-31`, revenue: i })));
    expect(reportedFactsLine(many)?.match(/P\d/g)).toEqual(['P7', 'P6', 'P5', 'P4', 'P3', 'P2']);
    expect(stockStateLines([], null)).toEqual([]);
  });

  it('asks about a reported period with its statement line, revenue provenance and EPS basis', () => {
    expect(reportedFactsQuestion('SAP', periods[0]!)).toEqual({
      label: 'Analyze SAP Q2',
      prompt:
        'Analyze the reported facts for SAP, raw period Q2: Income · End: 2026-06-30 · Start: 2026-04-01 · Currency: EUR; Revenue 1234.5 (Unit / scale: EUR · Currency: EUR); ' +
        'Basic EPS 0.42 (EPS basis: Basic). Period duration, units and scope may be unknown; do not infer QoQ, TTM or a comparable trend.',
    });
  });
});
