/**
 * The company dossier, first under a stock's chart: who the company is, the quote and its
 * currencies, when the fundamentals were cached, a statement summary of one chosen period, and
 * one-line summaries of earnings and documents that lead to their sections.
 */
import { useState } from 'react';
import { sendPageEvent } from '../../foundation/events/pageEvents';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { useLocaleStore } from '../../foundation/i18n/localeStore';
import { Button } from '../../ui';
import { cacheTimeText, periodOption } from '../logic/dossier';
import type { EarningsView } from '../logic/earnings';
import { PROVENANCE_EN, rawValue, statementLine, valueLine } from '../logic/provenance';
import type { PeriodMetric } from '../logic/reportedPeriods';
import type { Filing, Fundamentals } from '../logic/stockReaders';
import { Stat } from '../ui/Section';

interface Part<T> {
  value: T | null | undefined;
  loading: boolean;
  error: boolean;
  onRetry: () => void;
}

interface Props {
  symbol: string;
  assetName?: string;
  price: number | undefined;
  quoteCurrency: string | undefined;
  fundamentals: Part<Fundamentals>;
  earnings: Part<EarningsView>;
  filings: Part<readonly Filing[]>;
}

const SUMMARY_ROWS: readonly [PeriodMetric | 'endDate' | 'fiscalYear', string][] = [
  ['endDate', 'End date'], ['fiscalYear', 'Fiscal year'], ['revenue', 'Revenue'], ['netIncome', 'Net income'], ['operatingCashFlow', 'Operating cash flow'], ['longTermDebt', 'Long-term debt'],
];

/** Loading, or the inline "Unavailable" with Retry, or the content once there is some. */
function PartState<T>({ part, children }: { part: Part<T>; children: (value: T | null) => React.ReactNode }) {
  const t = useTranslation();
  if (part.value === undefined && part.error)
    return (
      <span className="text-muted">
        {t('asset.stockData.unavailable')}{' '}
        <Button variant="link" onClick={part.onRetry}>
          {t('asset.retry')}
        </Button>
      </span>
    );
  if (part.value === undefined) return <span className="text-muted">{t('asset.loading')}</span>;
  return <>{children(part.value)}</>;
}

export function CompanyDossier({ symbol, assetName, price, quoteCurrency, fundamentals, earnings, filings }: Props) {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  const [chosen, setChosen] = useState<string | null>(null);
  const w = (key: string, vars?: Record<string, string | number>) => t(`asset.stockData.${key}`, vars);
  const company = fundamentals.value?.company;
  const focus = (section: string) => sendPageEvent('vask:focus-asset-section', { symbol, section });
  const notReported = PROVENANCE_EN.notReported;
  const quoteText = price !== undefined && price > 0 ? `${new Intl.NumberFormat(lang, { maximumFractionDigits: 8 }).format(price)}${quoteCurrency ? ` ${quoteCurrency}` : ''}` : notReported;
  return (
    <section aria-label={w('dossier')} data-testid="company-dossier" className="rounded-md border border-edge bg-panel/60 px-3 py-2 text-xs">
      <h3 className="text-sm font-semibold text-ink">
        {company?.name ?? assetName ?? symbol} <span className="font-mono text-muted">{symbol}</span>
        {(company?.exchange || company?.industry) && (
          <span className="font-normal text-muted">
            {' · '}
            {company?.exchange && `${w('exchange')}: ${company.exchange}`}
            {company?.exchange && company?.industry && ' · '}
            {company?.industry}
          </span>
        )}
      </h3>
      <dl className="mt-1 grid grid-cols-2 gap-x-4">
        <Stat label={w('quote')}>{quoteText}</Stat>
        <Stat label={w('quoteCurrency')}>{quoteCurrency ?? notReported}</Stat>
        <Stat label={`${w('profileCurrency')} (${w('profileInferred')})`}>{company?.currency ?? notReported}</Stat>
        <Stat label={w('cacheTime')}>{cacheTimeText(fundamentals.value?.cachedAt) ?? notReported}</Stat>
      </dl>
      <p className="text-[11px] text-subtle">{w('cacheNote')}</p>

      <div className="mt-2">
        <h4 className="text-[10px] uppercase tracking-wide text-subtle">{w('financialStatements')}</h4>
        <PartState part={fundamentals}>
          {(data) => {
            const periods = data?.periods ?? [];
            if (periods.length === 0) return <p className="text-muted">{w('noPeriods')}</p>;
            const key = (i: number) => `${periods[i]?.period}|${periods[i]?.endDate ?? ''}`;
            const index = chosen === null ? 0 : periods.findIndex((_, i) => key(i) === chosen);
            const period = index >= 0 ? periods[index] : undefined;
            return (
              <div className="space-y-1">
                <select aria-label={w('period')} className="rounded border border-edge bg-panel px-1 py-0.5 text-ink" value={period ? key(index) : ''} onChange={(e) => setChosen(e.target.value)}>
                  {!period && <option value="">—</option>}
                  {periods.map((p, i) => (
                    <option key={key(i)} value={key(i)}>
                      {periodOption(p)}
                    </option>
                  ))}
                </select>
                {!period ? (
                  <p className="text-muted">Selected period unavailable. Choose another reported period.</p>
                ) : (
                  <>
                    <p className="text-subtle">Values as reported by the provider, unscaled</p>
                    {(['income', 'cashFlow', 'balance'] as const).map((kind) => (
                      <p key={kind} className="text-subtle">
                        {statementLine(period, kind)}
                      </p>
                    ))}
                    <dl>
                      {SUMMARY_ROWS.map(([field, label]) => (
                        <Stat key={field} label={label}>
                          {field === 'endDate' || field === 'fiscalYear' ? (period[field] ?? notReported) : `${rawValue(period.values[field], 2)} · ${valueLine(period, field)}`}
                        </Stat>
                      ))}
                    </dl>
                    <p className="text-[11px] text-subtle">{PROVENANCE_EN.durationNote} Directly reported long-term debt. Unknown when not reported.</p>
                  </>
                )}
              </div>
            );
          }}
        </PartState>
      </div>

      <p className="mt-2">
        <PartState part={earnings}>
          {(view) =>
            !view || (view.rows.length === 0 && !view.upcoming)
              ? w('noEarnings')
              : [view.upcoming?.date ? w('nextNotConfirmed', { date: view.upcoming.date }) : null, view.rows.length > 0 ? w('historyRows', { count: view.rows.length }) : w('noRowsCoverage')]
                  .filter(Boolean)
                  .join(' · ')
          }
        </PartState>
      </p>
      <p>
        <PartState part={filings}>{(list) => (list && list.length > 0 ? w('documentsReturned', { count: list.length }) : w('noDocuments'))}</PartState>
      </p>
      <div className="mt-2 flex flex-wrap gap-1">
        {(
          [
            ['financials', 'financialStatements'],
            ['earnings', 'earnings'],
            ['filings', 'documents'],
            ['news', 'news'],
            ['notes', 'notes'],
          ] as const
        ).map(([section, key]) => (
          <Button key={section} size="sm" onClick={() => focus(section)}>
            {w(key)}
          </Button>
        ))}
      </div>
    </section>
  );
}
