/** "Commodities & Forex": commodity rows with a stale mark, and forex rows with bid/ask. */
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { cx } from '../../ui';
import { forexDigits, formatMoney, formatPlain, pairLabel } from '../logic/formats';
import { useDashboardData } from '../store/wiring';
import { AssetRow, FreshnessBadge, NUM, Pct, useTicker, WidgetEmpty } from './common';

const STALE_AFTER_MS = 3 * 86_400_000;

export function CommoditiesForexWidget() {
  const t = useTranslation();
  const data = useDashboardData((s) => s.data);
  const lastUpdated = useDashboardData((s) => s.lastUpdated);
  const now = useTicker(60_000);
  if (!data) return null;
  if (data.commodities.length === 0 && data.forex.length === 0) return <WidgetEmpty>{t('dashboard.cf.unavailable')}</WidgetEmpty>;
  return (
    <div className="flex h-full flex-col">
      <div className="flex-1 overflow-auto text-[11px]">
        <p className="px-2 pt-1 text-[9px] font-semibold uppercase tracking-wider text-subtle">{t('dashboard.cf.commodities')}</p>
        {data.commodities.map((c) => {
          const dated = c.date ? Date.parse(c.date) : Number.NaN;
          const stale = Number.isFinite(dated) && now - dated > STALE_AFTER_MS;
          return (
            <AssetRow key={c.symbol} asset={{ symbol: c.symbol, type: 'COMMODITY', name: c.name }}>
              <span className="flex-1 truncate text-zinc-300" title={c.date ? t('dashboard.cf.asOf', { date: c.date }) : undefined}>
                {c.name}
                {stale && (
                  <span className="ml-1 text-amber-400" title={t('dashboard.cf.stale')}>
                    ●
                  </span>
                )}
              </span>
              <span className={cx(NUM, 'text-ink')}>{formatMoney(c.price, c.currency ?? 'USD')}</span>
              <Pct value={c.changePercent} className="w-14 text-right" />
            </AssetRow>
          );
        })}
        <p className="px-2 pt-1.5 text-[9px] font-semibold uppercase tracking-wider text-subtle">{t('dashboard.cf.forex')}</p>
        {data.forex.map((f) => {
          const pct = f.previousClose && f.previousClose > 0 ? ((f.mid - f.previousClose) / f.previousClose) * 100 : null;
          const digits = forexDigits(f.pair);
          return (
            <AssetRow key={f.pair} asset={{ symbol: `${f.base}${f.quote}`, type: 'FOREX', name: pairLabel(f.pair) }}>
              <span className="flex-1 truncate text-zinc-300">{pairLabel(f.pair)}</span>
              <span className={cx(NUM, 'text-ink')}>{formatPlain(f.mid, digits)}</span>
              <Pct value={pct} className="w-14 text-right" />
              <span className={cx(NUM, 'text-right text-[9px] text-subtle')}>
                {formatPlain(f.bid, digits)}/{formatPlain(f.ask, digits)}
              </span>
            </AssetRow>
          );
        })}
      </div>
      <FreshnessBadge at={lastUpdated} marketOpen={data.marketPhase === 'open'} />
    </div>
  );
}
