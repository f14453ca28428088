/** "Crypto": one row per pair with a precision by size. */
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { cx } from '../../ui';
import { cryptoBase, cryptoDigits, formatMoney } from '../logic/formats';
import { useDashboardData } from '../store/wiring';
import { AssetRow, FreshnessBadge, NUM, Pct, WidgetEmpty } from './common';

export function CryptoWidget() {
  const t = useTranslation();
  const data = useDashboardData((s) => s.data);
  const lastUpdated = useDashboardData((s) => s.lastUpdated);
  if (!data) return null;
  if (data.crypto.length === 0) return <WidgetEmpty>{t('dashboard.noData')}</WidgetEmpty>;
  return (
    <div className="flex h-full flex-col">
      <div className="flex-1 overflow-auto py-0.5 text-[11px]">
        {data.crypto.map((c) => {
          const base = cryptoBase(c.pair).replace(/\/USDT$/i, '');
          return (
            <AssetRow key={c.pair} asset={{ symbol: `${base}-USD`, type: 'CRYPTO', name: base }}>
              <span className="flex-1 font-semibold text-zinc-200">{base}</span>
              <span className={cx(NUM, 'text-ink')}>{formatMoney(c.price, 'USD', cryptoDigits(c.price))}</span>
              <Pct value={c.changePercent} className="w-14 text-right" />
            </AssetRow>
          );
        })}
      </div>
      <FreshnessBadge at={lastUpdated} marketOpen />
    </div>
  );
}
