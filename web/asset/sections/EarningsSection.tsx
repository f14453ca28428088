/** Stock earnings: the scheduled date, reported rows with their provenance, EPS questions, periodic reports. */
import { openExternalUrl } from '../../foundation/shell/openExternal';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Button } from '../../ui';
import { FILING_ARCHIVE_ORIGIN } from '../logic/archiveOrigin';
import { consensusState, epsChipRows, type EarningsView } from '../logic/earnings';
import { secFilingLink } from '../logic/links';
import { rawValue } from '../logic/provenance';
import { periodicReports } from '../logic/stockListings';
import { epsQuestion } from '../logic/stockQuestions';
import type { Filing } from '../logic/stockReaders';
import { Section, Stat } from '../ui/Section';
import type { SectionCommon } from './common';

interface Props {
  common: SectionCommon;
  view: EarningsView | null | undefined;
  loading: boolean;
  error: boolean;
  onRetry: () => void;
  filings: readonly Filing[] | undefined;
  filingsState: { loading: boolean; error: boolean; onRetry: () => void };
  onAsk: (label: string, prompt: string) => void;
}

const CONSENSUS_KEY = { withheld: 'consensusWithheld', unidentified: 'consensusUnidentified', unavailable: 'consensusUnavailable' } as const;

function InlineFailure({ onRetry }: { onRetry: () => void }) {
  const t = useTranslation();
  return (
    <p className="flex items-center gap-2 text-xs text-muted" role="status">
      {t('asset.stockData.unavailable')}
      <Button variant="link" onClick={onRetry}>
        {t('asset.retry')}
      </Button>
    </p>
  );
}

export function EarningsSection({ common, view, loading, error, onRetry, filings, filingsState, onAsk }: Props) {
  const t = useTranslation();
  const w = (key: string, vars?: Record<string, string | number>) => t(`asset.stockData.${key}`, vars);
  const notReported = rawValue(undefined);
  const rows = view?.rows.slice(0, 8) ?? [];
  const anyBasis = rows.some((row) => row.epsBasis);
  const chips = view ? epsChipRows(view) : [];
  const next = view?.upcoming;
  const reports = periodicReports(filings ?? []);
  return (
    <Section symbol={common.symbol} anchor="earnings" title={w('earnings')} analysis="earnings" onAnalyze={common.analyze} hasData hideWhenEmpty={false}>
      <div className="space-y-2 text-xs" data-testid="earnings-section">
        {!view && error ? (
          <InlineFailure onRetry={onRetry} />
        ) : !view && (loading || view === undefined) ? (
          <p className="text-muted">{t('asset.loading')}</p>
        ) : view ? (
          <>
            <div className="rounded border border-edge/60 p-2">
              <h4 className="text-[10px] uppercase tracking-wide text-subtle">{w('nextScheduled')}</h4>
              <dl>
                <Stat label={w('date')}>{next?.date ?? notReported}</Stat>
                <Stat label={w('time')}>{next?.time ?? notReported}</Stat>
                <Stat label={w('fiscalPeriod')}>{[next?.fiscalPeriod, next?.fiscalYear].filter(Boolean).join(' ') || notReported}</Stat>
                <Stat label={w('epsEstimate')}>{rawValue(next?.epsEstimate)}</Stat>
                <Stat label={w('revenueEstimate')}>{rawValue(next?.revenueEstimate)}</Stat>
                <Stat label={w('estimateCurrency')}>{notReported}</Stat>
              </dl>
              <p className="mt-1 text-[11px] text-subtle">{w('calendarNote')}</p>
            </div>
            {rows.length === 0 ? (
              <p className="text-muted">{w('noRows')}</p>
            ) : (
              <>
                <dl>
                  <Stat label={w('statementCurrency')}>{view.mixedCurrency ? w('variesByRow') : (view.currency ?? notReported)}</Stat>
                  <Stat label={w('consensus')}>{w(CONSENSUS_KEY[consensusState(view)])}</Stat>
                </dl>
                {view.legacy && <p className="text-[11px] text-subtle">{w('legacyNote')}</p>}
                <table className="w-full text-[11px]">
                  <thead className="text-subtle">
                    <tr>
                      <th className="text-left font-normal">{view.legacy ? w('legacyDate') : w('periodEnd')}</th>
                      <th className="text-left font-normal">{w('fiscalPeriod')}</th>
                      <th className="text-right font-normal">{anyBasis ? w('eps') : `${w('eps')} · ${w('basisNotReported')}`}</th>
                      <th className="text-right font-normal">{w('revenue')}</th>
                    </tr>
                  </thead>
                  <tbody>
                    {rows.map((row, i) => (
                      <tr key={i} className="border-t border-edge/40">
                        <td className="py-px text-ink">{row.date ?? notReported}</td>
                        <td className="py-px text-muted">{[row.fiscalPeriod, row.fiscalYear].filter(Boolean).join(' ') || notReported}</td>
                        <td className="py-px text-right font-mono">
                          {rawValue(row.eps)}
                          {row.eps !== undefined && row.epsBasis && <span className="text-subtle"> ({row.epsBasis})</span>}
                          {row.eps !== undefined && view.mixedCurrency && row.currency && <span className="text-subtle"> {row.currency}</span>}
                        </td>
                        <td className="py-px text-right font-mono">{rawValue(row.revenue)}</td>
                      </tr>
                    ))}
                  </tbody>
                </table>
                <p className="text-[11px] text-subtle">{w('unscaled')}</p>
                {chips.length > 0 && (
                  <div>
                    <h4 className="text-[10px] uppercase tracking-wide text-subtle">{w('epsChips')}</h4>
                    <div className="mt-1 flex flex-wrap gap-1">
                      {chips.map((row, i) => {
                        const question = epsQuestion(common.symbol, row);
                        return (
                          <Button key={i} variant="secondary" size="sm" title={question.label} aria-label={question.label} onClick={() => onAsk(question.label, question.prompt)}>
                            {row.date ?? notReported}: {rawValue(row.eps)}
                          </Button>
                        );
                      })}
                    </div>
                  </div>
                )}
              </>
            )}
          </>
        ) : (
          <p className="text-muted">{w('noRows')}</p>
        )}
        <div>
          <h4 className="text-[10px] uppercase tracking-wide text-subtle">{w('periodicReports')}</h4>
          {filings === undefined && filingsState.loading ? (
            <p className="text-muted">{t('asset.loading')}</p>
          ) : filingsState.error && filings === undefined ? (
            <InlineFailure onRetry={filingsState.onRetry} />
          ) : reports.length === 0 ? (
            <p className="text-muted">{w('noPeriodic')}</p>
          ) : (
            <>
              <table className="w-full text-[11px]">
                <thead className="text-subtle">
                  <tr>
                    <th className="text-left font-normal">{w('form')}</th>
                    <th className="text-left font-normal">{w('filed')}</th>
                    <th className="text-left font-normal">{w('reportPeriod')}</th>
                    <th />
                  </tr>
                </thead>
                <tbody>
                  {reports.map((filing, i) => {
                    const link = secFilingLink(filing.fileUrl, filing.accessionNo, FILING_ARCHIVE_ORIGIN);
                    return (
                      <tr key={i} className="border-t border-edge/40">
                        <td className="py-px text-ink">{filing.form}</td>
                        <td className="py-px text-muted">{filing.filedDate ?? notReported}</td>
                        <td className="py-px text-muted">{filing.reportDate ?? notReported}</td>
                        <td className="py-px text-right">
                          {link && (
                            <Button variant="link" className="text-[11px]" onClick={() => void openExternalUrl(link)}>
                              {w('open')}
                            </Button>
                          )}
                        </td>
                      </tr>
                    );
                  })}
                </tbody>
              </table>
              <p className="text-[11px] text-subtle">{w('periodicNote')}</p>
            </>
          )}
        </div>
      </div>
    </Section>
  );
}
