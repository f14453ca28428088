/** Stock sections: key statistics, analyst ratings, company profile, SEC filings, politician trades. */
import { useState } from 'react';
import { openExternalUrl } from '../../foundation/shell/openExternal';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { useLocaleStore } from '../../foundation/i18n/localeStore';
import { Button } from '../../ui';
import { displayHost, safeWebUrl, secFilingLink } from '../logic/links';
import { FILING_ARCHIVE_ORIGIN } from '../logic/archiveOrigin';
import { filingRows, formLabel, targetPercent, type Filing, type Fundamentals, type KeyStatField, type PoliticianTrade, type Ratings } from '../logic/stockReaders';
import { MISSING, compact, formatFixed, formatPrice, signedPercent } from '../ui/format';
import { Section, Stat } from '../ui/Section';
import type { SectionCommon } from './common';

interface Loadable {
  loading: boolean;
  error: boolean;
  onRetry: () => void;
}

const GROUPS: readonly [string, readonly [KeyStatField, string, 'money' | 'ratio' | 'pct' | 'amount' | 'raw' | 'price'][]][] = [
  ['valuation', [['marketCap', 'Market Cap', 'money'], ['peRatio', 'P/E', 'ratio'], ['forwardPe', 'Fwd P/E', 'ratio'], ['pegRatio', 'PEG', 'ratio'], ['pbRatio', 'P/B', 'ratio'], ['priceToSales', 'P/S', 'ratio'], ['evToEbitda', 'EV/EBITDA', 'ratio'], ['ebitda', 'EBITDA', 'amount']]],
  ['profitability', [['basicEps', 'EPS · provider', 'raw'], ['roe', 'ROE', 'pct'], ['roic', 'ROIC', 'pct'], ['revenue', 'Revenue · provider', 'raw'], ['netIncome', 'Net income · provider', 'raw']]],
  ['health', [['debtToEquity', 'D/E', 'ratio'], ['currentRatio', 'Current Ratio', 'ratio'], ['fcfPerShare', 'FCF/Share', 'ratio'], ['bookValue', 'Book Value', 'ratio'], ['dividendYield', 'Div Yield', 'pct'], ['annualDividend', 'Ann. Dividend', 'ratio']]],
  ['marketRisk', [['beta', 'Beta', 'ratio'], ['avgVolume', 'Avg Vol', 'amount'], ['sma50', 'SMA 50', 'price'], ['sma200', 'SMA 200', 'price'], ['analystTargetPrice', 'Analyst Target', 'price'], ['sharesOutstanding', 'Shares Out', 'amount']]],
];

export function KeyStatistics({ common, data, wide, ...state }: { common: SectionCommon; data: Fundamentals | null | undefined; wide: boolean } & Loadable) {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  const stats = data?.keyStats;
  const currency = data?.currency ?? data?.company.currency ?? 'USD';
  const show = (field: KeyStatField, kind: string, value: number): string | null => {
    if (kind === 'ratio' && value === 0) return null;
    switch (kind) {
      case 'money':
        return `${formatPrice(0, lang, 0, currency).replace(/[\d.,\s]/g, '')}${compact(value, lang)}`;
      case 'pct':
        return `${formatFixed(value, lang, 2)}%`;
      case 'amount':
        return compact(value, lang);
      case 'raw':
        return new Intl.NumberFormat(lang, { maximumFractionDigits: 8 }).format(value);
      case 'price': {
        const base = formatFixed(value, lang, 2);
        const pct = field === 'analystTargetPrice' ? targetPercent(value, stats?.currentPrice) : null;
        return pct === null ? base : `${base} (${signedPercent(pct, lang, 1)})`;
      }
      default:
        return formatFixed(value, lang, 2);
    }
  };
  return (
    <Section symbol={common.symbol} anchor="fundamentals" title={t('asset.sections.keyStats')} subtitle={t('asset.sections.fundamentals')} analysis="fundamentals" onAnalyze={common.analyze} hasData={data !== undefined && data !== null} {...state}>
      {data && !stats && <p className="text-xs text-muted">{t('asset.sections.limited')}</p>}
      {stats && (
        <div className={`grid gap-x-4 gap-y-2 ${wide ? 'grid-cols-3' : 'grid-cols-2'}`}>
          {GROUPS.map(([group, items]) => {
            const rows = items.flatMap(([field, label, kind]) => {
              const value = stats[field];
              const text = value === undefined ? null : show(field, kind, value);
              return text === null ? [] : [[label, text] as const];
            });
            if (rows.length === 0) return null;
            return (
              <div key={group}>
                <h4 className="text-[10px] uppercase tracking-wide text-subtle">{t(`asset.sections.${group}`)}</h4>
                <dl>
                  {rows.map(([label, text]) => (
                    <Stat key={label} label={label}>
                      {text}
                    </Stat>
                  ))}
                </dl>
              </div>
            );
          })}
        </div>
      )}
    </Section>
  );
}

const CONSENSUS_TONE: Record<string, string> = { 'Strong Buy': 'text-emerald-300 bg-emerald-500/15', Buy: 'text-emerald-300 bg-emerald-500/15', Hold: 'text-yellow-300 bg-yellow-500/15', Sell: 'text-red-300 bg-red-500/15', 'Strong Sell': 'text-red-300 bg-red-500/15' };
const SEGMENTS = ['bg-emerald-500', 'bg-emerald-400/70', 'bg-yellow-400/70', 'bg-red-400/70', 'bg-red-500'];

export function AnalystRatings({ common, ratings, ...state }: { common: SectionCommon; ratings: Ratings | null | undefined } & Loadable) {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  return (
    <Section symbol={common.symbol} anchor="analysts" title={t('asset.sections.ratings')} analysis="analyst-consensus" onAnalyze={common.analyze} hasData={ratings !== undefined && ratings !== null} {...state}>
      {ratings && ratings.total <= 0 && <p className="text-xs text-muted">{t('asset.sections.noCoverage')}</p>}
      {ratings && ratings.total > 0 && (
        <div className="space-y-1.5 text-xs">
          <div className="flex items-center gap-2">
            {ratings.consensus && <span className={`rounded px-1.5 py-px text-[10px] font-semibold uppercase ${CONSENSUS_TONE[ratings.consensus] ?? ''}`}>{ratings.consensus}</span>}
            <span className="text-muted">{ratings.total === 1 ? t('asset.sections.oneAnalyst') : t('asset.sections.analysts', { count: ratings.total })}</span>
          </div>
          <div className="flex h-2 overflow-hidden rounded-full bg-white/5">
            {ratings.counts.map((count, i) => (
              <span key={i} className={SEGMENTS[i]} style={{ width: `${(count / Math.max(1, ratings.counts.reduce((a, b) => a + b, 0))) * 100}%` }} />
            ))}
          </div>
          <div className="grid grid-cols-5 text-center font-mono text-[11px] text-ink">
            {ratings.counts.map((count, i) => (
              <span key={i}>{count}</span>
            ))}
          </div>
          {ratings.target.consensus !== undefined && (
            <dl className="grid grid-cols-2 gap-x-4">
              {ratings.target.high !== undefined && <Stat label={t('asset.sections.targetHigh')}>${formatFixed(ratings.target.high, lang, 2)}</Stat>}
              {ratings.target.low !== undefined && <Stat label={t('asset.sections.targetLow')}>${formatFixed(ratings.target.low, lang, 2)}</Stat>}
              <Stat label={t('asset.sections.consensus')}>${formatFixed(ratings.target.consensus, lang, 2)}</Stat>
              {ratings.target.median !== undefined && <Stat label={t('asset.sections.targetMedian')}>${formatFixed(ratings.target.median, lang, 2)}</Stat>}
            </dl>
          )}
        </div>
      )}
    </Section>
  );
}

export function CompanyProfile({ common, data, ...state }: { common: SectionCommon; data: Fundamentals | null | undefined } & Loadable) {
  const t = useTranslation();
  const [expanded, setExpanded] = useState(false);
  const company = data?.company;
  const homepage = safeWebUrl(company?.homepage);
  const rows = company
    ? ([
        ['Sector', company.sector],
        ['Industry', company.industry],
        ['CEO', company.ceo],
        ['Employees', company.employees !== undefined ? new Intl.NumberFormat().format(company.employees) : undefined],
        ['HQ', [company.city, company.state].filter(Boolean).join(', ') || undefined],
        ['Country', company.country],
        ['IPO Date', company.ipoDate],
        ['ISIN', company.isin],
      ] as const).filter(([, v]) => v)
    : [];
  const description = company?.description;
  const long = description !== undefined && description.length > 200;
  return (
    <Section symbol={common.symbol} anchor="profile" title={t('asset.sections.profile')} hasData={Boolean(company && (rows.length > 0 || description))} {...state}>
      <dl className="grid grid-cols-2 gap-x-4">
        {rows.map(([label, value]) => (
          <Stat key={label} label={label}>
            <span className="font-sans">{value}</span>
          </Stat>
        ))}
      </dl>
      {homepage && (
        <Button variant="link" className="mt-1 text-xs" onClick={() => void openExternalUrl(homepage)}>
          {displayHost(homepage)}
        </Button>
      )}
      {description && (
        <div className="mt-1 text-xs text-muted">
          <p className={expanded ? '' : 'line-clamp-3'}>{description}</p>
          {long && (
            <Button variant="link" className="text-[11px]" onClick={() => setExpanded((e) => !e)}>
              {expanded ? t('asset.sections.showLess') : t('asset.sections.showMore')}
            </Button>
          )}
        </div>
      )}
    </Section>
  );
}

const FORM_TONE: Record<string, string> = {
  '10-K': 'text-amber-300 border-amber-500/40', '10-Q': 'text-cyan-300 border-cyan-500/40', '8-K': 'text-yellow-300 border-yellow-500/40', '3': 'text-sky-300 border-sky-500/40',
  '4': 'text-sky-300 border-sky-500/40', 'DEF 14A': 'text-violet-300 border-violet-500/40', 'SC 13G': 'text-muted border-edge', 'SC 13D': 'text-orange-300 border-orange-500/40', '13F-HR': 'text-emerald-300 border-emerald-500/40',
};

function FormBadge({ form }: { form: string }) {
  const base = form.endsWith('/A') ? form.slice(0, -2) : form;
  return <span className={`inline-block min-w-[42px] rounded border px-1 text-center font-mono text-[10px] ${FORM_TONE[base] ?? 'border-edge text-muted'}`}>{form}</span>;
}

export function SecFilings({ common, filings, ...state }: { common: SectionCommon; filings: readonly Filing[] | undefined; onAsk: (label: string, prompt: string) => void } & Loadable) {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  const date = (v: string | undefined) => (v ? new Date(v).toLocaleDateString(lang, { timeZone: 'UTC' }) : MISSING);
  const rows = filingRows(filings ?? []);
  const open = (filing: Filing) => {
    const link = secFilingLink(filing.fileUrl, filing.accessionNo, FILING_ARCHIVE_ORIGIN);
    return link ? () => void openExternalUrl(link) : null;
  };
  return (
    <Section symbol={common.symbol} anchor="filings" title={t('asset.sections.filings')} hasData={filings !== undefined} hideWhenEmpty={false} {...state}>
      {rows.length === 0 && <p className="text-xs text-muted">{t('asset.sections.noDocuments')}</p>}
      <ul className="divide-y divide-edge/40 text-xs">
        {rows.map((row, i) => {
          if (row.kind === 'insider-run') {
            const first = row.filings[0] as Filing;
            const last = row.filings[row.filings.length - 1] as Filing;
            const action = open(first);
            return (
              <li key={i} className="flex items-center gap-2 py-1">
                <FormBadge form="4" />
                <span className="text-ink">{t('asset.sections.insiderRun', { count: row.filings.length })}</span>
                <span className="text-subtle">{first.filedDate === last.filedDate ? t('asset.sections.filed', { date: date(first.filedDate) }) : t('asset.sections.filedRange', { from: date(first.filedDate), to: date(last.filedDate) })}</span>
                <span className="flex-1" />
                {action && (
                  <Button variant="link" className="text-[11px]" onClick={action}>
                    {t('asset.sections.viewLatest')}
                  </Button>
                )}
              </li>
            );
          }
          const filing = row.filing;
          const action = open(filing);
          const label = formLabel(filing);
          return (
            <li key={i} className="flex items-center gap-2 py-1">
              <FormBadge form={filing.form} />
              <span className="min-w-0 truncate text-ink">{label}</span>
              <span className="shrink-0 text-subtle">
                {t('asset.sections.filed', { date: date(filing.filedDate) })}
                {filing.reportDate && filing.reportDate !== filing.filedDate && ` · ${t('asset.sections.report', { date: date(filing.reportDate) })}`}
              </span>
              <span className="flex-1" />
              {action && (
                <Button variant="link" className="text-[11px]" onClick={action}>
                  {t('asset.sections.openFiling')}
                </Button>
              )}
              <Button
                variant="link"
                className="shrink-0 whitespace-nowrap text-[11px]"
                onClick={() =>
                  state.onAsk(
                    `${label} - ${common.symbol}`,
                    `Analyze ${common.symbol || 'this company'} SEC filing: Form ${filing.form} — ${label}, filed ${filing.filedDate ?? 'not reported'} (accession: ${filing.accessionNo ?? 'not reported'}). Key takeaways, risks, and implications?`,
                  )
                }
              >
                {t('asset.sections.analyzeFiling')}
              </Button>
            </li>
          );
        })}
      </ul>
    </Section>
  );
}

const PARTY_TONE: Record<string, string> = { D: 'text-sky-300', R: 'text-red-300', I: 'text-muted' };

export function PoliticianTrades({ common, trades, ...state }: { common: SectionCommon; trades: readonly PoliticianTrade[] | undefined } & Loadable) {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  return (
    <Section symbol={common.symbol} title={t('asset.sections.politician')} hasData={Boolean(trades && trades.length > 0)} {...state} loading={state.loading && trades === undefined}>
      <table className="w-full text-[11px]">
        <tbody>
          {(trades ?? []).map((trade, i) => {
            const party = trade.party?.[0]?.toUpperCase() ?? '';
            return (
              <tr key={i} className="border-t border-edge/40">
                <td className="py-px text-ink">
                  {trade.name} {party && <span className={PARTY_TONE[party] ?? 'text-muted'}>({party})</span>}
                </td>
                <td className={`py-px ${/purchase/i.test(trade.type) ? 'text-emerald-400' : 'text-red-400'}`}>{trade.type}</td>
                <td className="py-px text-right font-mono text-muted">{trade.amount ?? MISSING}</td>
                <td className="py-px text-right text-subtle">{trade.date ? new Date(trade.date).toLocaleDateString(lang, { timeZone: 'UTC' }) : MISSING}</td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </Section>
  );
}
