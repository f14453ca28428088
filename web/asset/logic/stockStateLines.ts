/**
 * The stock lines of the on-screen state block: reported facts with their provenance, and the
 * reported EPS rows, so the assistant sees the same figures and caveats as the user.
 */
import type { EarningsView } from './earnings';
import { PROVENANCE_EN, metricNote, rawValue, statementLine, valueLine } from './provenance';
import type { PeriodMetric, ReportedPeriod } from './reportedPeriods';

const STATE_METRICS: readonly PeriodMetric[] = [
  'revenue', 'netIncome', 'grossProfit', 'operatingIncome', 'basicEps', 'dilutedEps', 'operatingCashFlow', 'freeCashFlow', 'longTermDebt',
];

function periodFacts(p: ReportedPeriod): string {
  const parts = [p.period, statementLine(p, 'income'), statementLine(p, 'cashFlow'), statementLine(p, 'balance')];
  for (const metric of STATE_METRICS) {
    const value = p.values[metric];
    if (value === undefined) continue;
    const note = metricNote(p, metric);
    parts.push(`${metric} ${rawValue(value)} (${valueLine(p, metric)}${note ? `; ${note}` : ''})`);
  }
  return parts.join('; ');
}

export function reportedFactsLine(periods: readonly ReportedPeriod[]): string | null {
  if (periods.length === 0) return null;
  const facts = periods.slice(0, 6).map(periodFacts).join(' | ');
  return `Reported financial facts (newest first): ${facts}. ${PROVENANCE_EN.withheldNote} ${PROVENANCE_EN.durationNote}`;
}

export function earningsLine(view: EarningsView): string | null {
  if (view.rows.length === 0 && !view.upcoming) return null;
  const meaning = view.legacy ? 'legacy response: date meaning not reported' : 'statement period end';
  const currency = view.mixedCurrency ? 'currency varies by row' : (view.currency ?? 'currency not reported');
  const rows = view.rows
    .filter((row) => row.eps !== undefined)
    .slice(0, 4)
    .map((row) => `${row.date ?? 'date not reported'} EPS ${rawValue(row.eps)} (${row.epsBasis ?? 'basis not reported'})`);
  const parts = [`Reported EPS (${meaning}, ${currency}): ${rows.length > 0 ? rows.join('; ') : 'none on screen'}`];
  parts.push('Historical EPS consensus and surprise: not available on screen; do not infer a beat or miss');
  const next = view.upcoming;
  if (next?.date) {
    const eps = next.epsEstimate !== undefined ? `EPS estimate ${rawValue(next.epsEstimate)}` : 'EPS estimate not reported';
    const revenue = next.revenueEstimate !== undefined ? `revenue estimate ${rawValue(next.revenueEstimate)}` : 'revenue estimate not reported';
    parts.push(`Next earnings scheduled ${next.date} (calendar date, not confirmed): ${eps}, ${revenue}`);
  }
  return `${parts.join('. ')}.`;
}

/** The stock's extra state-block lines from what the panel holds. */
export function stockStateLines(periods: readonly ReportedPeriod[] | undefined, earnings: EarningsView | null | undefined): string[] {
  const lines = [periods ? reportedFactsLine(periods) : null, earnings ? earningsLine(earnings) : null];
  return lines.filter((line): line is string => line !== null);
}
