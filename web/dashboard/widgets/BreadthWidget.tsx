/** "Market Breadth": advancers, unchanged and decliners, the A/D ratio and its verdict. */
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { cx } from '../../ui';
import { breadthRead } from '../logic/bands';
import { formatPct } from '../logic/formats';
import { useDashboardData } from '../store/wiring';
import { NUM, toneClass, WidgetEmpty } from './common';

const VERDICT_CLASS: Readonly<Record<string, string>> = {
  'Strong Bullish': 'text-emerald-400',
  Bullish: 'text-emerald-300',
  Neutral: 'text-zinc-300',
  Bearish: 'text-red-300',
  'Strong Bearish': 'text-red-400',
};

export function BreadthWidget() {
  const t = useTranslation();
  const breadth = useDashboardData((s) => s.data?.marketBreadth ?? null);
  if (!breadth) return <WidgetEmpty>{t('dashboard.noData')}</WidgetEmpty>;
  const read = breadthRead(breadth.advancers, breadth.decliners, breadth.advanceDeclineRatio);
  const segments = [
    { key: 'adv', count: breadth.advancers, className: 'bg-emerald-500' },
    { key: 'unch', count: breadth.unchanged, className: 'bg-zinc-600' },
    { key: 'dec', count: breadth.decliners, className: 'bg-red-500' },
  ];
  return (
    <div className="flex h-full flex-col gap-2 p-2 text-[11px]">
      <div className="flex items-baseline justify-between">
        <span className="text-subtle">A/D</span>
        <span className={cx(NUM, 'text-lg font-semibold text-ink')} title={read.ratio === null ? t('dashboard.breadth.noDecliners') : undefined}>
          {read.ratio === null ? '—' : read.ratio.toFixed(2)}
        </span>
        <span className={cx('font-semibold', VERDICT_CLASS[read.verdict])}>{t(`dashboard.verdict.${read.verdict}`)}</span>
      </div>
      <div className="flex h-4 overflow-hidden rounded" aria-hidden>
        {segments.map((s) => {
          const share = (s.count / breadth.total) * 100;
          return (
            <span key={s.key} className={cx(s.className, NUM, 'flex items-center justify-center text-[9px] font-semibold text-black/80')} style={{ width: `${share}%` }}>
              {share >= 15 ? `${Math.round(share)}%` : ''}
            </span>
          );
        })}
      </div>
      <div className={cx(NUM, 'flex justify-between text-[10px]')}>
        <span className="text-emerald-400">{breadth.advancers} adv</span>
        <span className="text-muted">{breadth.unchanged} unch</span>
        <span className="text-red-400">{breadth.decliners} dec</span>
      </div>
      <div className="flex justify-between text-[10px]">
        <span className="text-subtle">{t('dashboard.breadth.marketAvg')}</span>
        <span className={cx(NUM, toneClass(breadth.marketAvgChange))}>{formatPct(breadth.marketAvgChange)}</span>
      </div>
    </div>
  );
}
