/** "Treasury Yields": rates by maturity with changes in bps, the curve and the 10Y-2Y spread. */
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { cx } from '../../ui';
import { basisPoints } from '../logic/formats';
import { useDashboardData } from '../store/wiring';
import { NUM, toneClass, WidgetEmpty } from './common';
import { YieldCurve } from './YieldCurve';

const MATURITIES = ['3M', '2Y', '5Y', '10Y', '30Y'];

export function TreasuryWidget() {
  const t = useTranslation();
  const treasury = useDashboardData((s) => s.data?.treasuryYields ?? null);
  const yields = MATURITIES.flatMap((m) => treasury?.yields.filter((y) => y.maturity === m && y.rate > 0) ?? []);
  if (!treasury || yields.length === 0) return <WidgetEmpty>{t('dashboard.treasury.unavailable')}</WidgetEmpty>;
  return (
    <div className="flex h-full flex-col gap-1 p-1.5 text-[11px]">
      <div className="grid grid-cols-5 gap-1">
        {yields.map((y) => (
          <div key={y.maturity} className="rounded bg-black/20 px-1 py-0.5 text-center">
            <div className="text-[9px] text-subtle">{y.maturity}</div>
            <div className={cx(NUM, 'text-ink')}>{y.rate.toFixed(3)}</div>
            <div className={cx(NUM, 'text-[9px]', toneClass(y.change))}>{basisPoints(y.change)}</div>
          </div>
        ))}
      </div>
      <YieldCurve rates={yields.map((y) => y.rate)} inverted={treasury.isInverted} inset={0.04} />
      {treasury.spread2Y10Y !== null && (
        <div className="flex justify-between text-[10px]">
          <span className="text-subtle">10Y-2Y Spread</span>
          <span className={cx(NUM, treasury.isInverted ? 'text-red-400' : 'text-zinc-200')}>
            {basisPoints(treasury.spread2Y10Y)}
            {treasury.isInverted && <span className="ml-1 font-semibold">{t('dashboard.treasury.inverted')}</span>}
          </span>
        </div>
      )}
    </div>
  );
}
