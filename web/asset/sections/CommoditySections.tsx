/** Commodity sections: statistics, seasonality and related commodities. */
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { useLocaleStore } from '../../foundation/i18n/localeStore';
import { Button } from '../../ui';
import { seasonalityScale, winRate } from '../logic/sectionReaders';
import { rangePosition } from '../logic/technicals';
import type { CommodityData } from '../data/sections';
import { MISSING, compact, formatFixed, signedPercent, toneOf } from '../ui/format';
import { Section, Stat } from '../ui/Section';
import type { SectionCommon } from './common';

interface Props {
  common: SectionCommon;
  data: CommodityData | null | undefined;
  loading: boolean;
  error: boolean;
  onRetry: () => void;
}

export function CommodityStatistics({ common, data, loading, error, onRetry, price }: Props & { price: number }) {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  const stats = data?.stats;
  const allEmpty = data === null;
  // The statistics section carries the fallback when every commodity request came back empty.
  if (!stats && !allEmpty && !loading && !error) return null;
  const date = (value: string | undefined) => (value ? new Date(value).toLocaleDateString(lang, { timeZone: 'UTC' }) : '');
  const returns = ([['1M', stats?.return1M], ['3M', stats?.return3M], ['6M', stats?.return6M], ['YTD', stats?.ytdReturn], ['1Y', stats?.return1Y], ['3Y', stats?.return3Y], ['5Y', stats?.return5Y]] as const).filter(([, v]) => v !== undefined);
  return (
    <Section symbol={common.symbol} title={t('asset.sections.commodityStats')} subtitle={stats?.category} hasData={Boolean(stats)} loading={loading} error={error || allEmpty} onRetry={onRetry}>
      {stats && (
        <div className="space-y-2 text-xs">
          {stats.week52High !== undefined && stats.week52Low !== undefined && (
            <div>
              <h4 className="text-[10px] uppercase tracking-wide text-subtle">{t('asset.sections.range52')}</h4>
              <div className="flex justify-between">
                <span className="text-red-400">
                  {t('asset.sections.low52')} <span className="font-mono">{formatFixed(stats.week52Low, lang, 2)}</span> <span className="text-subtle">{date(stats.week52LowDate)}</span>
                </span>
                <span className="text-emerald-400">
                  {t('asset.sections.high52')} <span className="font-mono">{formatFixed(stats.week52High, lang, 2)}</span> <span className="text-subtle">{date(stats.week52HighDate)}</span>
                </span>
              </div>
              <div className="relative mt-1 h-1.5 rounded-full bg-gradient-to-r from-red-500/70 via-yellow-400/70 to-emerald-500/70">
                <span className="absolute top-1/2 h-3 w-0.5 -translate-y-1/2 bg-ink" style={{ left: `${rangePosition(price, stats.week52Low, stats.week52High)}%` }} />
              </div>
            </div>
          )}
          {returns.length > 0 && (
            <div>
              <h4 className="text-[10px] uppercase tracking-wide text-subtle">{t('asset.sections.returns')}</h4>
              <div className="grid grid-cols-7 gap-1 text-center">
                {returns.map(([label, value]) => (
                  <div key={label}>
                    <div className="text-[10px] text-subtle">{label}</div>
                    <div className={`font-mono ${toneOf(value)}`}>{signedPercent(value, lang, 1)}</div>
                  </div>
                ))}
              </div>
            </div>
          )}
          <dl className="grid grid-cols-2 gap-x-4">
            <Stat label={t('asset.sections.vol30')}>{stats.volatility30d !== undefined ? `${formatFixed(stats.volatility30d, lang, 1)}%` : MISSING}</Stat>
            <Stat label={t('asset.sections.vol90')}>{stats.volatility90d !== undefined ? `${formatFixed(stats.volatility90d, lang, 1)}%` : MISSING}</Stat>
            <Stat label={t('asset.sections.vol1y')}>{stats.volatility1Y !== undefined ? `${formatFixed(stats.volatility1Y, lang, 1)}%` : MISSING}</Stat>
            <Stat label={t('asset.sections.avgVol20')}>{compact(stats.avgVolume20d, lang)}</Stat>
            <Stat label={t('asset.sections.maxDd')}>{stats.maxDrawdown1Y !== undefined ? `${formatFixed(stats.maxDrawdown1Y, lang, 2)}%` : MISSING}</Stat>
            <Stat label={t('asset.sections.currentDd')}>{stats.currentDrawdown !== undefined ? `${formatFixed(stats.currentDrawdown, lang, 2)}%` : MISSING}</Stat>
          </dl>
        </div>
      )}
    </Section>
  );
}

const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

export function Seasonality({ common, data }: Props) {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  const season = data?.seasonality;
  if (!season) return null;
  const scale = seasonalityScale(season.months);
  const monthName = (m: number) => new Date(Date.UTC(2000, m - 1, 1)).toLocaleDateString(lang, { month: 'short', timeZone: 'UTC' }) || MONTHS[m - 1];
  return (
    <Section symbol={common.symbol} title={t('asset.sections.seasonality')} subtitle={season.years ? t('asset.sections.yearsAvg', { years: season.years }) : undefined} analysis="supply-demand" onAnalyze={common.analyze} hasData>
      <table className="w-full text-[11px]">
        <thead>
          <tr className="text-[10px] uppercase text-subtle">
            <th />
            <th />
            <th className="text-right font-medium">{t('asset.sections.avg')}</th>
            <th className="text-right font-medium">{t('asset.sections.median')}</th>
            <th className="text-right font-medium">{t('asset.sections.winRate')}</th>
          </tr>
        </thead>
        <tbody className="font-mono tabular-nums">
          {season.months.map((m) => {
            const half = (Math.abs(m.avgReturn) / scale) * 50;
            const rate = winRate(m);
            return (
              <tr key={m.month}>
                <td className="w-10 py-px font-sans text-muted">{monthName(m.month)}</td>
                <td className="py-px">
                  <div className="relative h-2 w-full">
                    <span className="absolute inset-y-0 left-1/2 w-px bg-edge" />
                    <span className={`absolute inset-y-0 ${m.avgReturn < 0 ? 'bg-red-500/60' : 'bg-emerald-500/60'}`} style={m.avgReturn < 0 ? { right: '50%', width: `${half}%` } : { left: '50%', width: `${half}%` }} />
                  </div>
                </td>
                <td className={`py-px text-right ${toneOf(m.avgReturn)}`}>{signedPercent(m.avgReturn, lang, 2)}</td>
                <td className="py-px text-right text-muted">{signedPercent(m.medianReturn, lang, 2)}</td>
                <td className="py-px text-right text-ink">{rate === null ? MISSING : `${rate}%`}</td>
              </tr>
            );
          })}
        </tbody>
      </table>
      {season.years && <p className="mt-1 text-[10px] text-subtle">{t('asset.sections.basedOn', { years: season.years })}</p>}
    </Section>
  );
}

export function RelatedCommodities({ common, data, onOpen }: Props & { onOpen: (symbol: string, name: string) => void }) {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  const related = data?.related;
  if (!related) return null;
  return (
    <Section symbol={common.symbol} title={t('asset.sections.related')} subtitle={related.category} analysis="market-context" onAnalyze={common.analyze} hasData>
      <table className="w-full text-[11px]">
        <thead>
          <tr className="text-[10px] uppercase text-subtle">
            <th className="text-left font-medium">{t('asset.sections.symbol')}</th>
            <th className="text-left font-medium">{t('asset.sections.name')}</th>
            <th className="text-right font-medium">{t('asset.sections.price')}</th>
            <th className="text-right font-medium">{t('asset.sections.change')}</th>
            <th className="text-right font-medium">{t('asset.sections.changePct')}</th>
          </tr>
        </thead>
        <tbody className="font-mono tabular-nums">
          {related.related.map((row) => (
            <tr key={row.symbol} className="border-t border-edge/40 hover:bg-white/[0.03]">
              <td className="py-px">
                <Button variant="link" className="font-mono text-[11px]" onClick={() => onOpen(row.symbol, row.name)}>
                  {row.symbol}
                </Button>
              </td>
              <td className="truncate py-px font-sans text-muted">{row.name}</td>
              <td className="py-px text-right text-ink">{row.price !== undefined ? `$${formatFixed(row.price, lang, 2)}` : MISSING}</td>
              <td className={`py-px text-right ${toneOf(row.change)}`}>{row.change !== undefined ? `${row.change > 0 ? '+' : ''}${formatFixed(row.change, lang, 2)}` : MISSING}</td>
              <td className={`py-px text-right ${toneOf(row.changePercent)}`}>{signedPercent(row.changePercent, lang, 2)}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </Section>
  );
}
