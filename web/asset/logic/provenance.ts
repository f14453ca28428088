/**
 * Provenance texts of reported figures: where a statement starts and ends, its currency, a
 * figure's unit, and which EPS or free-cash-flow basis is certified. Missing parts read "Not
 * reported"; nothing here derives a figure.
 */
import { statementOf, type PeriodMetric, type ReportedPeriod, type StatementKind } from './reportedPeriods';

export const PROVENANCE_EN = {
  income: 'Income',
  cashFlow: 'Cash flow',
  balance: 'Balance',
  notReported: 'Not reported',
  start: 'Start',
  end: 'End',
  asOf: 'As of',
  currency: 'Currency',
  unit: 'Unit / scale',
  epsBasis: 'EPS basis',
  basic: 'Basic',
  diluted: 'Diluted',
  basicEps: 'Basic EPS',
  dilutedEps: 'Diluted EPS',
  eps: 'EPS',
  secondEps: 'EPS, second provider figure',
  fcfApprox: 'OCF + investing cash flow (FCF approximation)',
  fcfCapex: 'OCF − absolute CapEx',
  fcfUnknown: 'FCF formula not reported',
  durationNote: 'Duration and comparability not certified. Dated points are isolated facts, not a comparable trend.',
  withheldNote: 'Margins, QoQ and TTM withheld: period coverage, units and accounting scope not certified.',
};
export type ProvenanceWords = typeof PROVENANCE_EN;

const part = (label: string, value: string | null | undefined, w: ProvenanceWords) => `${label}: ${value || w.notReported}`;

/** "Income · End: … · Start: … · Currency: …"; balance reads "As of" and has no start. */
export function statementLine(period: ReportedPeriod, kind: StatementKind, w: ProvenanceWords = PROVENANCE_EN): string {
  const s = period.evidence?.[kind] ?? null;
  const parts = [w[kind]];
  if (kind === 'balance') parts.push(part(w.asOf, s?.endDate, w));
  else parts.push(part(w.end, s?.endDate, w), part(w.start, s?.startDate, w));
  parts.push(part(w.currency, s?.currency, w));
  return parts.join(' · ');
}

/** "Unit / scale: … · Currency: …" of one metric, from its statement's evidence. */
export function valueLine(period: ReportedPeriod, metric: PeriodMetric, w: ProvenanceWords = PROVENANCE_EN): string {
  const s = period.evidence?.[statementOf(metric)] ?? null;
  return `${part(w.unit, s?.fields[metric]?.unit, w)} · ${part(w.currency, s?.currency, w)}`;
}

/** The EPS label names a basis only when the evidence certifies it. */
export function epsLabel(period: ReportedPeriod, metric: 'basicEps' | 'dilutedEps', w: ProvenanceWords = PROVENANCE_EN): string {
  const basis = period.evidence?.epsBasis;
  if (metric === 'basicEps') return basis?.basicEps === 'basic' ? w.basicEps : w.eps;
  return basis?.dilutedEps === 'diluted' ? w.dilutedEps : w.secondEps;
}

export function epsBasisText(period: ReportedPeriod, metric: 'basicEps' | 'dilutedEps', w: ProvenanceWords = PROVENANCE_EN): string {
  const basis = period.evidence?.epsBasis;
  if (metric === 'basicEps' && basis?.basicEps === 'basic') return w.basic;
  if (metric === 'dilutedEps' && basis?.dilutedEps === 'diluted') return w.diluted;
  return w.notReported;
}

export function fcfFormulaText(period: ReportedPeriod, w: ProvenanceWords = PROVENANCE_EN): string {
  switch (period.evidence?.fcfBasis) {
    case 'operating_plus_investing_approximation':
      return w.fcfApprox;
    case 'operating_minus_abs_capex':
      return w.fcfCapex;
    default:
      return w.fcfUnknown;
  }
}

/** A reported value as the provider gave it: up to `digits` decimals, no scaling. */
export function rawValue(value: number | undefined, digits = 8, w: ProvenanceWords = PROVENANCE_EN): string {
  if (value === undefined) return w.notReported;
  return new Intl.NumberFormat('en-US', { maximumFractionDigits: digits, useGrouping: false }).format(value);
}

/** Basis or formula note that belongs with a metric, if any. */
export function metricNote(period: ReportedPeriod, metric: PeriodMetric, w: ProvenanceWords = PROVENANCE_EN): string | null {
  if (metric === 'basicEps' || metric === 'dilutedEps') return `${w.epsBasis}: ${epsBasisText(period, metric, w)}`;
  if (metric === 'freeCashFlow') return fcfFormulaText(period, w);
  return null;
}
