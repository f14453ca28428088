/**
 * Reported financial periods of the fundamentals reply, with the evidence that says where each
 * figure came from. Evidence is kept only when it has the exact expected shape; otherwise the
 * period keeps its values and every provenance part reads as not reported.
 */
import { asArray, asRecord, num, text } from './readValues';

export const PERIOD_METRICS = [
  'revenue', 'grossProfit', 'operatingIncome', 'ebitda', 'netIncome', 'basicEps', 'dilutedEps', 'totalAssets', 'totalLiabilities',
  'totalEquity', 'longTermDebt', 'cashAndEquivalents', 'operatingCashFlow', 'freeCashFlow',
] as const;
export type PeriodMetric = (typeof PERIOD_METRICS)[number];

export type StatementKind = 'income' | 'cashFlow' | 'balance';

const CASH_FLOW_METRICS: ReadonlySet<PeriodMetric> = new Set(['operatingCashFlow', 'freeCashFlow']);
const BALANCE_METRICS: ReadonlySet<PeriodMetric> = new Set(['totalAssets', 'totalLiabilities', 'totalEquity', 'longTermDebt', 'cashAndEquivalents']);

/** The statement a metric is reported in. */
export function statementOf(metric: PeriodMetric): StatementKind {
  if (CASH_FLOW_METRICS.has(metric)) return 'cashFlow';
  if (BALANCE_METRICS.has(metric)) return 'balance';
  return 'income';
}

export interface FieldSource { sourceField: string; unit: string | null }

export interface StatementEvidence {
  startDate: string | null;
  endDate: string | null;
  currency: string | null;
  fiscalYear: string | null;
  fields: Record<string, FieldSource>;
}

export interface PeriodEvidence {
  epsBasis: { basicEps: 'basic' | 'unknown'; dilutedEps: 'diluted' | 'unknown' };
  fcfBasis: string;
  income: StatementEvidence | null;
  cashFlow: StatementEvidence | null;
  balance: StatementEvidence | null;
}

export interface ReportedPeriod {
  period: string;
  endDate?: string;
  fiscalYear?: string;
  values: Partial<Record<PeriodMetric, number>>;
  evidence: PeriodEvidence | null;
}

const stringOrNull = (v: unknown): v is string | null => v === null || typeof v === 'string';

function readStatement(value: unknown): StatementEvidence | null | undefined {
  if (value === null) return null;
  const s = asRecord(value);
  if (!s) return undefined;
  const { startDate, endDate, currency, fiscalYear } = s;
  if (!stringOrNull(startDate) || !stringOrNull(endDate) || !stringOrNull(currency) || !stringOrNull(fiscalYear)) return undefined;
  const rawFields = asRecord(s.fields);
  if (!rawFields) return undefined;
  const fields: Record<string, FieldSource> = {};
  for (const [metric, entry] of Object.entries(rawFields)) {
    const f = asRecord(entry);
    if (!f || typeof f.sourceField !== 'string' || !stringOrNull(f.unit)) return undefined;
    fields[metric] = { sourceField: f.sourceField, unit: f.unit };
  }
  return { startDate, endDate, currency, fiscalYear, fields };
}

/** Version 1 evidence of the expected shape, else null. */
export function readEvidence(value: unknown): PeriodEvidence | null {
  const e = asRecord(value);
  if (!e || e.version !== 1) return null;
  const eps = asRecord(e.epsBasis);
  if (!eps || (eps.basicEps !== 'basic' && eps.basicEps !== 'unknown') || (eps.dilutedEps !== 'diluted' && eps.dilutedEps !== 'unknown')) return null;
  if (typeof e.fcfBasis !== 'string') return null;
  const income = readStatement(e.income);
  const cashFlow = readStatement(e.cashFlow);
  const balance = readStatement(e.balance);
  if (income === undefined || cashFlow === undefined || balance === undefined) return null;
  return { epsBasis: { basicEps: eps.basicEps, dilutedEps: eps.dilutedEps }, fcfBasis: e.fcfBasis, income, cashFlow, balance };
}

/** A real calendar date written YYYY-MM-DD. */
export function isIsoDate(value: string | null | undefined): value is string {
  if (!value || !/^\d{4}-\d{2}-\d{2}$/.test(value)) return false;
  const d = new Date(`${value}T00:00:00Z`);
  return !Number.isNaN(d.getTime()) && d.toISOString().slice(0, 10) === value;
}

/** The date a period sorts and charts by: the income statement's end, else the period's own. */
export function periodEnd(p: ReportedPeriod): string | undefined {
  return p.evidence?.income?.endDate ?? p.endDate;
}

function readPeriod(item: unknown): ReportedPeriod | null {
  const p = asRecord(item);
  const period = text(p?.period, 40);
  if (!p || !period) return null;
  const values: ReportedPeriod['values'] = {};
  for (const metric of PERIOD_METRICS) {
    const value = num(p[metric]);
    if (value !== undefined) values[metric] = value;
  }
  const out: ReportedPeriod = { period, values, evidence: readEvidence(p.evidence) };
  const endDate = text(p.endDate, 40);
  const fiscalYear = text(typeof p.fiscalYear === 'number' ? String(p.fiscalYear) : p.fiscalYear, 20);
  if (endDate) out.endDate = endDate;
  if (fiscalYear) out.fiscalYear = fiscalYear;
  return out;
}

/** Periods newest first by end date (invalid dates last), at most `limit`. */
export function readPeriods(value: unknown, limit = 8): ReportedPeriod[] {
  const periods = asArray(value).flatMap((item) => {
    const p = readPeriod(item);
    return p ? [p] : [];
  });
  const key = (p: ReportedPeriod) => {
    const end = periodEnd(p);
    return isIsoDate(end) ? end : '';
  };
  return periods
    .map((p, index) => ({ p, index, end: key(p) }))
    .sort((a, b) => (a.end === b.end ? a.index - b.index : a.end === '' ? 1 : b.end === '' ? -1 : a.end < b.end ? 1 : -1))
    .slice(0, limit)
    .map(({ p }) => p);
}

export type FactMetric = 'revenue' | 'basicEps';

export interface FactChart {
  metric: FactMetric;
  unit: string;
  /** Oldest first. */
  points: { date: string; value: number }[];
}

/**
 * An isolated-fact chart of one metric across the selected periods, only when at least two carry
 * the value and all of them agree on unit, statement currency and source field, have distinct
 * valid end dates and, for EPS, a certified basic basis. Anything less is not comparable.
 */
export function factChart(periods: readonly ReportedPeriod[], metric: FactMetric): FactChart | null {
  const carrying = periods.filter((p) => p.values[metric] !== undefined);
  if (carrying.length < 2) return null;
  const sources = carrying.map((p) => {
    const income = p.evidence?.income;
    const field = income?.fields[metric];
    const date = periodEnd(p);
    if (!p.evidence || !income || !field || field.unit === null || income.currency === null || !isIsoDate(date)) return null;
    if (metric === 'basicEps' && p.evidence.epsBasis.basicEps !== 'basic') return null;
    return { unit: field.unit, currency: income.currency, sourceField: field.sourceField, date, value: p.values[metric] as number };
  });
  if (sources.some((s) => s === null)) return null;
  const [first, ...rest] = sources as NonNullable<(typeof sources)[number]>[];
  if (!first) return null;
  if (rest.some((s) => s.unit !== first.unit || s.currency !== first.currency || s.sourceField !== first.sourceField)) return null;
  const all = [first, ...rest];
  if (new Set(all.map((s) => s.date)).size !== all.length) return null;
  const points = all.map(({ date, value }) => ({ date, value })).sort((a, b) => (a.date < b.date ? -1 : 1));
  return { metric, unit: first.unit, points };
}

