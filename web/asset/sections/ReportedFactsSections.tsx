/**
 * Stock sections built on reported periods: the withheld-margins line, reported facts with their
 * isolated-fact charts, the statement table per period, and dividends. Every figure is shown as
 * reported, with its provenance; nothing is derived across periods.
 */
import { useState } from 'react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { useLocaleStore } from '../../foundation/i18n/localeStore';
import { Button } from '../../ui';
import { PROVENANCE_EN, epsLabel, metricNote, rawValue, statementLine, valueLine } from '../logic/provenance';
import { factChart, type FactChart, type PeriodMetric, type ReportedPeriod, type StatementKind } from '../logic/reportedPeriods';
import { frequencyName, latestDividends } from '../logic/stockListings';
import { reportedFactsQuestion } from '../logic/stockQuestions';
import type { Fundamentals } from '../logic/stockReaders';
import { MISSING, formatPrice } from '../ui/format';
import { Section } from '../ui/Section';
import type { SectionCommon } from './common';

interface Loadable {
  loading: boolean;
  error: boolean;
  onRetry: () => void;
}

const periodsOf = (data: Fundamentals | null | undefined) => data?.periods ?? [];

export function MarginsLine({ common, data }: { common: SectionCommon; data: Fundamentals | null | undefined }) {
  const t = useTranslation();
  if (periodsOf(data).length === 0) return null;
  return (
    <Section symbol={common.symbol} title={t('asset.stockData.margins')} hasData>
      <p className="text-xs text-muted">{PROVENANCE_EN.withheldNote}</p>
    </Section>
  );
}

/** Dated points only: gold markers on a shared scale, no connecting line. */
function FactPoints({ chart, caption }: { chart: FactChart; caption: string }) {
  const width = 300;
  const height = 120;
  const pad = 10;
  const values = chart.points.map((p) => p.value);
  const lo = Math.min(...values);
  const hi = Math.max(...values);
  const x = (i: number) => pad + (chart.points.length === 1 ? 0 : (i * (width - 2 * pad)) / (chart.points.length - 1));
  const y = (v: number) => (hi === lo ? height / 2 : height - pad - ((v - lo) * (height - 2 * pad)) / (hi - lo));
  return (
    <figure className="min-w-0 flex-1">
      <svg viewBox={`0 0 ${width} ${height}`} className="h-[120px] w-full" role="img" aria-label={caption}>
        {chart.points.map((p, i) => (
          <circle key={p.date} cx={x(i)} cy={y(p.value)} r={3.5} fill="#d4a937">
            <title>{`${p.date}: ${rawValue(p.value)}`}</title>
          </circle>
        ))}
      </svg>
      <figcaption className="text-[10px] text-subtle">{caption}</figcaption>
    </figure>
  );
}

function MetricLine({ period, metric, label }: { period: ReportedPeriod; metric: PeriodMetric; label: string }) {
  const note = metricNote(period, metric);
  return (
    <span className="block">
      {label} <span className="font-mono text-ink">{rawValue(period.values[metric])}</span>
      <span className="text-subtle"> · {valueLine(period, metric)}{note ? ` · ${note}` : ''}</span>
    </span>
  );
}

export function ReportedFacts({ common, data, onAsk }: { common: SectionCommon; data: Fundamentals | null | undefined; onAsk: (label: string, prompt: string) => void }) {
  const t = useTranslation();
  const [count, setCount] = useState<4 | 8>(4);
  const periods = periodsOf(data);
  if (periods.length < 2) return null;
  const selected = periods.slice(0, count);
  const charts = [
    [factChart(selected, 'revenue'), 'revenueFacts'],
    [factChart(selected, 'basicEps'), 'epsFacts'],
  ] as const;
  return (
    <Section symbol={common.symbol} anchor="facts" title={t('asset.stockData.facts')} hasData>
      <div className="space-y-2 text-[11px]" data-testid="reported-facts">
        <div className="flex gap-1">
          {([4, 8] as const).map((n) => (
            <Button key={n} size="sm" variant={count === n ? 'primary' : 'secondary'} aria-pressed={count === n} onClick={() => setCount(n)}>
              {t('asset.stockData.lastPeriods', { count: n })}
            </Button>
          ))}
        </div>
        <p className="text-subtle">{PROVENANCE_EN.durationNote}</p>
        <div className="flex gap-2">
          {charts.map(([chart, key]) => (chart ? <FactPoints key={key} chart={chart} caption={`${t(`asset.stockData.${key}`)} · ${chart.unit}`} /> : null))}
        </div>
        <div className="space-y-1">
          {selected.map((p) => {
            const question = reportedFactsQuestion(common.symbol, p);
            return (
              <button
                key={`${p.period}-${p.endDate ?? ''}`}
                type="button"
                className="block w-full rounded border border-edge/60 px-2 py-1 text-left text-muted hover:border-accent"
                onClick={() => onAsk(question.label, question.prompt)}
              >
                <span className="block font-semibold text-ink">{p.period}</span>
                <span className="block text-subtle">{statementLine(p, 'income')}</span>
                <MetricLine period={p} metric="revenue" label={t('asset.stockData.revenue')} />
                <MetricLine period={p} metric="netIncome" label={t('asset.stockData.netIncome')} />
                <MetricLine period={p} metric="basicEps" label={epsLabel(p, 'basicEps')} />
                <MetricLine period={p} metric="dilutedEps" label={epsLabel(p, 'dilutedEps')} />
              </button>
            );
          })}
        </div>
        <p className="text-subtle">{PROVENANCE_EN.withheldNote}</p>
      </div>
    </Section>
  );
}

const STATEMENT_ROWS: Readonly<Record<StatementKind, readonly PeriodMetric[]>> = {
  income: ['revenue', 'grossProfit', 'operatingIncome', 'ebitda', 'netIncome', 'basicEps', 'dilutedEps'],
  balance: ['totalAssets', 'totalLiabilities', 'totalEquity', 'longTermDebt', 'cashAndEquivalents'],
  cashFlow: ['operatingCashFlow', 'freeCashFlow'],
};

const METRIC_LABELS: Readonly<Record<PeriodMetric, string>> = {
  revenue: 'Revenue', grossProfit: 'Gross profit', operatingIncome: 'Operating income', ebitda: 'EBITDA', netIncome: 'Net income',
  basicEps: 'EPS', dilutedEps: 'EPS', totalAssets: 'Total assets', totalLiabilities: 'Total liabilities', totalEquity: 'Total equity',
  longTermDebt: 'Long-term debt', cashAndEquivalents: 'Cash and equivalents', operatingCashFlow: 'Operating cash flow', freeCashFlow: 'Free cash flow',
};

export function ReportedPeriods({ common, data, ...state }: { common: SectionCommon; data: Fundamentals | null | undefined } & Loadable) {
  const t = useTranslation();
  const periods = periodsOf(data);
  const [chosen, setChosen] = useState(0);
  const [statement, setStatement] = useState<StatementKind>('income');
  const period = periods[Math.min(chosen, periods.length - 1)];
  return (
    <Section symbol={common.symbol} anchor="financials" title={t('asset.stockData.periods')} hasData={data !== undefined && data !== null} hideWhenEmpty={false} {...state}>
      {!period ? (
        <p className="text-xs text-muted">{t('asset.stockData.noPeriods')}</p>
      ) : (
        <div className="space-y-2 text-[11px]" data-testid="reported-periods">
          <div className="flex flex-wrap items-center gap-1">
            <select aria-label={t('asset.stockData.period')} className="rounded border border-edge bg-panel px-1 py-0.5 text-ink" value={chosen} onChange={(e) => setChosen(Number(e.target.value))}>
              {periods.map((p, i) => (
                <option key={i} value={i}>
                  {p.endDate ? `${p.period} · ${p.endDate}` : p.period}
                </option>
              ))}
            </select>
            {(['income', 'balance', 'cashFlow'] as const).map((kind) => (
              <Button key={kind} size="sm" variant={statement === kind ? 'primary' : 'secondary'} aria-pressed={statement === kind} onClick={() => setStatement(kind)}>
                {PROVENANCE_EN[kind]}
              </Button>
            ))}
          </div>
          <p className="text-subtle">{statementLine(period, statement)}</p>
          <table className="w-full">
            <tbody>
              {STATEMENT_ROWS[statement].map((metric) => {
                const note = metricNote(period, metric);
                const label = metric === 'basicEps' || metric === 'dilutedEps' ? epsLabel(period, metric) : METRIC_LABELS[metric];
                return (
                  <tr key={metric} className="border-t border-edge/40 align-top">
                    <td className="py-px text-muted">{label}</td>
                    <td className="py-px text-right font-mono text-ink">{rawValue(period.values[metric])}</td>
                    <td className="py-px pl-2 text-subtle">
                      {valueLine(period, metric)}
                      {note ? ` · ${note}` : ''}
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
          <p className="text-subtle">{PROVENANCE_EN.withheldNote}</p>
        </div>
      )}
    </Section>
  );
}

export function Dividends({ common, data }: { common: SectionCommon; data: Fundamentals | null | undefined }) {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  const rows = latestDividends(data?.dividends ?? []);
  if (rows.length === 0) return null;
  const currency = data?.currency ?? data?.company.currency ?? 'USD';
  const frequency = (n: number | undefined) => {
    const name = frequencyName(n);
    if (!name) return MISSING;
    return name.key === 'perYear' ? t('asset.stockData.perYear', { count: name.count }) : t(`asset.stockData.${name.key}`);
  };
  return (
    <Section symbol={common.symbol} anchor="dividends" title={t('asset.stockData.dividends')} hasData>
      <table className="w-full text-[11px]" data-testid="dividends">
        <thead className="text-subtle">
          <tr>
            <th className="text-left font-normal">{t('asset.stockData.exDate')}</th>
            <th className="text-left font-normal">{t('asset.stockData.payDate')}</th>
            <th className="text-right font-normal">{t('asset.stockData.amount')}</th>
            <th className="text-right font-normal">{t('asset.stockData.frequency')}</th>
          </tr>
        </thead>
        <tbody>
          {rows.map((d, i) => (
            <tr key={i} className="border-t border-edge/40">
              <td className="py-px text-ink">{d.exDate}</td>
              <td className="py-px text-muted">{d.payDate ?? MISSING}</td>
              <td className="py-px text-right font-mono">{formatPrice(d.amount, lang, 4, currency)}</td>
              <td className="py-px text-right text-muted">{frequency(d.frequency)}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </Section>
  );
}
