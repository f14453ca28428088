/** "Crypto Fear & Greed": the index and its band, BTC dominance and the total market cap. */
import { useCallback, useEffect, useState } from 'react';
import { RefreshCw } from 'lucide-react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Button, cx, IconButton } from '../../ui';
import { dashboardApi } from '../api';
import { fearGreedBand, markerPercent } from '../logic/bands';
import { compactDollars } from '../logic/formats';
import type { CryptoSentiment } from '../readers/sentiment';
import { NUM, WidgetEmpty, WidgetLoading } from './common';

export function FearGreedWidget() {
  const t = useTranslation();
  const [state, setState] = useState<{ data: CryptoSentiment | null; failed: boolean; loading: boolean }>({ data: null, failed: false, loading: true });
  const load = useCallback(() => {
    setState((s) => ({ ...s, loading: true }));
    dashboardApi.cryptoSentiment().then(
      (data) => setState({ data, failed: false, loading: false }),
      () => setState((s) => ({ ...s, failed: true, loading: false })),
    );
  }, []);
  useEffect(load, [load]);

  if (state.loading && !state.data) return <WidgetLoading />;
  if (state.failed && !state.data) {
    return (
      <div role="alert" className="flex h-full flex-col items-center justify-center gap-2 text-[11px] text-red-300">
        {t('dashboard.fearGreed.failed')}
        <Button size="sm" onClick={load}>
          {t('dashboard.retry')}
        </Button>
      </div>
    );
  }
  const data = state.data!;
  if (data.fearGreed === null) return <WidgetEmpty>{t('dashboard.fearGreed.unavailable')}</WidgetEmpty>;
  const band = fearGreedBand(data.fearGreed);
  return (
    <div className="relative flex h-full flex-col gap-1.5 p-2 text-[11px]">
      <IconButton icon={RefreshCw} label={t('dashboard.refresh')} iconClassName="h-3 w-3" className="absolute right-1 top-1 rounded p-0.5 text-subtle hover:text-ink" onClick={load} />
      <div className="flex items-baseline gap-2">
        <span className={cx(NUM, 'text-2xl font-semibold text-ink')}>{Math.round(data.fearGreed)}</span>
        <span className="font-semibold text-accent">{t(`dashboard.band.${band}`)}</span>
      </div>
      <div className="relative h-1.5 rounded bg-gradient-to-r from-red-500 via-amber-400 to-emerald-500">
        <span className="absolute top-1/2 h-3 w-0.5 -translate-y-1/2 bg-white" style={{ left: `${markerPercent(data.fearGreed, 100)}%` }} />
      </div>
      <div className="mt-1 flex justify-between text-[10px]">
        <span className="text-subtle">{t('dashboard.fearGreed.dominance')}</span>
        <span className={cx(NUM, 'text-ink')}>{data.btcDominance === null ? '—' : `${data.btcDominance.toFixed(1)}%`}</span>
      </div>
      <div className="flex justify-between text-[10px]">
        <span className="text-subtle">{t('dashboard.fearGreed.totalCap')}</span>
        <span className={cx(NUM, 'text-ink')}>{compactDollars(data.totalMarketCap)}</span>
      </div>
    </div>
  );
}
