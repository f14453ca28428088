/** The questions the reported-facts and earnings sections hand to the assistant. */
import type { EarningsRow } from './earnings';
import { epsBasisText, epsLabel, rawValue, statementLine, valueLine } from './provenance';
import type { ReportedPeriod } from './reportedPeriods';

export interface Question {
  label: string;
  prompt: string;
}

export function reportedFactsQuestion(symbol: string, p: ReportedPeriod): Question {
  const revenue = `Revenue ${rawValue(p.values.revenue)} (${valueLine(p, 'revenue')})`;
  const eps = `${epsLabel(p, 'basicEps')} ${rawValue(p.values.basicEps)} (EPS basis: ${epsBasisText(p, 'basicEps')})`;
  const detail = [statementLine(p, 'income'), revenue, eps].join('; ');
  return {
    label: `Analyze ${symbol} ${p.period}`,
    prompt: `Analyze the reported facts for ${symbol}, raw period ${p.period}: ${detail}. Period duration, units and scope may be unknown; do not infer QoQ, TTM or a comparable trend.`,
  };
}

export function epsQuestion(symbol: string, row: EarningsRow): Question {
  const value = rawValue(row.eps);
  const date = row.date ?? 'not reported';
  const which = row.legacy ? 'the provider date' : 'the period ending';
  return {
    label: `Ask AI about reported EPS ${value} for ${date}`,
    prompt:
      `Analyze the reported earnings of ${symbol} for ${which} ${date}. On screen: EPS ${value} (${row.epsBasis ?? 'basis not reported'}), currency ${row.currency ?? 'not reported'}. ` +
      'Historical consensus and surprise are not available on screen; do not infer a beat or miss.',
  };
}
