/** The market column every asset shows: trading snapshot, technicals and performance. */
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { useLocaleStore } from '../../foundation/i18n/localeStore';
import type { AssetType } from '../../market';
import type { Bar } from '../logic/bars';
import { performance } from '../logic/performance';
import type { AssetQuote } from '../logic/quote';
import type { ForexQuote } from '../logic/sectionReaders';
import { macdState, rangePosition, smaAlignment, technicalScore, type TechnicalSummary } from '../logic/technicals';
import { MISSING, compact, formatFixed, priceOrDash, signedPercent, toneOf } from '../ui/format';
import { Section, Stat } from '../ui/Section';
import type { SectionCommon } from './common';

export function TradingData({ common, quote, type, forexQuote }: { common: SectionCommon; quote: AssetQuote | null; type: AssetType; forexQuote?: ForexQuote | null }) {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  const d = common.decimals;
  const midpoint = quote?.priceKind === 'midpoint';
  const priceLabel = quote?.priceKind === 'barClose' ? 'close' : midpoint ? 'mid' : 'price';
  return (
    <Section symbol={common.symbol} title={t('asset.sections.tradingData')} subtitle={t('asset.sections.snapshot')} analysis="trading-setup" onAnalyze={common.analyze} hasData={quote !== null && quote.price > 0} loading={common.loading}>
      <dl className="grid grid-cols-2 gap-x-4">
        <Stat label={t('asset.sections.open')}>{priceOrDash(quote?.open, lang, d)}</Stat>
        <Stat label={t('asset.sections.high')}>{priceOrDash(quote?.high, lang, d)}</Stat>
        <Stat label={t('asset.sections.low')}>{priceOrDash(quote?.low, lang, d)}</Stat>
        <Stat label={t('asset.sections.prevClose')}>{priceOrDash(quote?.previousClose, lang, d)}</Stat>
        {quote?.volume !== undefined && quote.volume > 0 && <Stat label={t('asset.sections.volume')}>{compact(quote.volume, lang)}</Stat>}
        {type === 'FOREX' && forexQuote && (
          <>
            <Stat label={t('asset.sections.bid')}>{midpoint && forexQuote.bid && forexQuote.ask ? formatFixed(forexQuote.bid, lang, d) : MISSING}</Stat>
            <Stat label={t('asset.sections.ask')}>{midpoint && forexQuote.bid && forexQuote.ask ? formatFixed(forexQuote.ask, lang, d) : MISSING}</Stat>
            <Stat label={t(`asset.sections.${priceLabel}`)}>{priceOrDash(quote?.price, lang, d)}</Stat>
            <Stat label={t('asset.sections.spread')}>
              {forexQuote.spreadPips !== undefined && forexQuote.spreadPips >= 0 ? t('asset.sections.pips', { value: formatFixed(forexQuote.spreadPips, lang, 1) }) : MISSING}
            </Stat>
          </>
        )}
      </dl>
    </Section>
  );
}

const VERDICT_TONE = { Bullish: 'bg-emerald-500/15 text-emerald-300', Bearish: 'bg-red-500/15 text-red-300', Neutral: 'bg-white/5 text-muted' } as const;

function interpretationTone(text: string | undefined): string {
  const s = (text ?? '').toLowerCase();
  if (s === 'bullish' || s === 'oversold') return 'text-emerald-400';
  if (s === 'bearish' || s === 'overbought') return 'text-red-400';
  return 'text-ink';
}

export function Technicals({ common, summary, price, loading, error, onRetry }: { common: SectionCommon; summary: TechnicalSummary | null | undefined; price: number; loading: boolean; error: boolean; onRetry: () => void }) {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  const d = common.decimals;
  const score = summary ? technicalScore(summary, price) : null;
  return (
    <Section
      symbol={common.symbol}
      anchor="technicals"
      title={t('asset.sections.technicals')}
      analysis="technical"
      onAnalyze={common.analyze}
      hasData={Boolean(summary)}
      loading={loading}
      error={error}
      onRetry={onRetry}
      badge={score && <span className={`rounded px-1.5 py-px text-[10px] font-semibold uppercase ${VERDICT_TONE[score.verdict]}`} data-testid="technical-verdict">{t(`asset.sections.verdict.${score.verdict}`)}</span>}
    >
      {summary && (
        <div className="space-y-2.5 text-xs">
          {summary.rsi && (
            <div>
              <div className="flex items-center gap-2">
                <span className="text-muted">{t('asset.sections.rsi')}</span>
                <span className={`font-mono ${interpretationTone(summary.rsi.interpretation)}`}>{formatFixed(summary.rsi.value, lang, 1)}</span>
                {summary.rsi.interpretation && <span className="rounded bg-white/5 px-1 text-[10px] uppercase text-muted">{summary.rsi.interpretation}</span>}
              </div>
              <div className="relative mt-1 flex h-1.5 overflow-hidden rounded-full">
                <span className="w-[30%] bg-emerald-500/50" />
                <span className="w-[40%] bg-zinc-600/60" />
                <span className="w-[30%] bg-red-500/50" />
                <span className="absolute top-0 h-full w-0.5 bg-ink" style={{ left: `${Math.min(100, Math.max(0, summary.rsi.value))}%` }} />
              </div>
              <div className="mt-0.5 flex justify-between text-[10px] text-subtle">
                <span>{t('asset.sections.oversold')}</span>
                <span>{t('asset.sections.overbought')}</span>
              </div>
            </div>
          )}
          {summary.sma && (
            <div>
              <div className="flex items-center gap-2">
                <span className="text-muted">{t('asset.sections.movingAverages')}</span>
                <span className="text-ink">{t(`asset.sections.${({ up: 'alignedUp', down: 'alignedDown', mixed: 'mixed' } as const)[smaAlignment(summary.sma)]}`)}</span>
                {summary.sma.sma50 !== undefined && summary.sma.sma200 !== undefined && summary.sma.sma50 > summary.sma.sma200 && (
                  <span className="rounded bg-amber-500/15 px-1 text-[10px] text-amber-300">{t('asset.sections.goldenCross')}</span>
                )}
              </div>
              <dl className="mt-0.5 grid grid-cols-3 gap-x-3">
                {([['SMA 20', summary.sma.sma20], ['SMA 50', summary.sma.sma50], ['SMA 200', summary.sma.sma200]] as const).map(([label, value]) =>
                  value !== undefined && value > 0 ? (
                    <div key={label}>
                      <dt className="text-[10px] text-subtle">{label}</dt>
                      <dd className="font-mono text-ink">{formatFixed(value, lang, d)}</dd>
                      <dd className={price > value ? 'text-[10px] text-emerald-400' : 'text-[10px] text-red-400'}>{price > value ? t('asset.sections.priceAbove') : t('asset.sections.priceBelow')}</dd>
                    </div>
                  ) : null,
                )}
              </dl>
            </div>
          )}
          {summary.macd && (
            <div className="flex flex-wrap items-center gap-x-3">
              <span className="text-muted">{t('asset.sections.macd')}</span>
              <span className="text-ink">{t(`asset.sections.macdState.${macdState(summary.macd)}`)}</span>
              <span className="font-mono text-ink">{formatFixed(summary.macd.value, lang, 4)}</span>
              <span className="text-subtle">{t('asset.sections.signal')}</span>
              <span className="font-mono text-ink">{formatFixed(summary.macd.signal, lang, 4)}</span>
              <span className="text-subtle">{t('asset.sections.histogram')}</span>
              <span className={`font-mono ${toneOf(summary.macd.histogram)}`}>{formatFixed(summary.macd.histogram, lang, 4)}</span>
            </div>
          )}
          {summary.bbands && (
            <div>
              <div className="flex items-center gap-2">
                <span className="text-muted">{t('asset.sections.bollinger')}</span>
                <span className={summary.bbands.position === 'above_upper' ? 'text-red-400' : summary.bbands.position === 'below_lower' ? 'text-emerald-400' : 'text-ink'}>
                  {t(`asset.sections.${summary.bbands.position === 'above_upper' ? 'aboveUpper' : summary.bbands.position === 'below_lower' ? 'belowLower' : 'withinBands'}`)}
                </span>
              </div>
              <div className="mt-1 grid grid-cols-3 text-[11px]">
                <span>
                  <span className="text-subtle">{t('asset.sections.lower')} </span>
                  <span className="font-mono text-ink">{formatFixed(summary.bbands.lower, lang, d)}</span>
                </span>
                <span className="text-center">
                  <span className="text-subtle">{t('asset.sections.middle')} </span>
                  <span className="font-mono text-ink">{formatFixed(summary.bbands.middle, lang, d)}</span>
                </span>
                <span className="text-right">
                  <span className="text-subtle">{t('asset.sections.upper')} </span>
                  <span className="font-mono text-ink">{formatFixed(summary.bbands.upper, lang, d)}</span>
                </span>
              </div>
              <div className="relative mt-1 h-1 rounded-full bg-white/10">
                <span className="absolute top-1/2 h-2.5 w-0.5 -translate-y-1/2 bg-accent" style={{ left: `${rangePosition(price, summary.bbands.lower ?? 0, summary.bbands.upper)}%` }} />
              </div>
            </div>
          )}
        </div>
      )}
    </Section>
  );
}

export function Performance({ common, bars, price }: { common: SectionCommon; bars: readonly Bar[]; price: number }) {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  const result = performance(bars, price);
  return (
    <Section symbol={common.symbol} title={t('asset.sections.performance')} analysis="performance" onAnalyze={common.analyze} hasData={result !== null}>
      {result && (
        <table className="w-full text-xs">
          <thead>
            <tr className="text-left text-[10px] uppercase text-subtle">
              <th className="py-0.5 font-medium">{t('asset.sections.period')}</th>
              <th className="py-0.5 text-right font-medium">{t('asset.sections.change')}</th>
              <th className="py-0.5 text-right font-medium">{t('asset.sections.high')}</th>
              <th className="py-0.5 text-right font-medium">{t('asset.sections.low')}</th>
            </tr>
          </thead>
          <tbody className="font-mono tabular-nums">
            {result.rows.map((row) => (
              <tr key={row.period} className="border-t border-edge/50">
                <td className="py-0.5 font-sans text-muted">{row.period}</td>
                <td className={`py-0.5 text-right ${toneOf(row.change)}`}>{signedPercent(row.change, lang)}</td>
                <td className="py-0.5 text-right text-ink">{row.high === undefined ? MISSING : formatFixed(row.high, lang, common.decimals)}</td>
                <td className="py-0.5 text-right text-ink">{row.low === undefined ? MISSING : formatFixed(row.low, lang, common.decimals)}</td>
              </tr>
            ))}
            {result.volatility !== undefined && (
              <tr className="border-t border-edge/50">
                <td className="py-0.5 font-sans text-muted">{t('asset.sections.volAnn')}</td>
                <td className="py-0.5 text-right text-ink">{formatFixed(result.volatility, lang, 2)}%</td>
                <td />
                <td />
              </tr>
            )}
          </tbody>
        </table>
      )}
    </Section>
  );
}
