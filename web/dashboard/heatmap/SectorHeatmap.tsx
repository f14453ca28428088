/** The sector heatmap: S&P 500 or IBEX 35 constituents by market cap, coloured by the day's change. */
import { useEffect, useState } from 'react';
import { onPageEvent } from '../../foundation/events/pageEvents';
import { formatTimeOfDay } from '../../foundation/i18n/formatters';
import { useLocaleStore } from '../../foundation/i18n/localeStore';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Button, cx } from '../../ui';
import { WidgetAiBadge } from '../ai/WidgetAiBadge';
import type { HeatmapMarket } from '../api';
import { heatmapContextBlock } from '../logic/heatmapContext';
import { mcapBadge } from '../logic/heatColors';
import { tileWeight } from '../logic/treemap';
import { sectorHeatmapFeed } from '../store/wiring';
import { HeatmapBody } from './HeatmapBody';
import { useHeatmapEntry } from './useHeatmapEntry';

export const MARKET_LABELS: Readonly<Record<HeatmapMarket, string>> = { sp500: 'S&P 500', ibex35: 'IBEX 35' };
const MARKETS = Object.keys(MARKET_LABELS) as HeatmapMarket[];

export function SectorHeatmap({ initialMarket }: { initialMarket?: HeatmapMarket }) {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  const [market, setMarket] = useState<HeatmapMarket>(initialMarket ?? 'sp500');
  const entry = useHeatmapEntry(sectorHeatmapFeed, market);

  useEffect(
    () =>
      onPageEvent('vask:focus-widget', (detail) => {
        const wanted = (detail as { market?: unknown } | null | undefined)?.market;
        if (detail?.widget === 'sector-heatmap' && (wanted === 'sp500' || wanted === 'ibex35')) setMarket(wanted);
      }),
    [],
  );

  const badge = entry.data ? mcapBadge(entry.data.tileMarketCapSource, entry.data.marketCapProxy, entry.data.mcapCoveragePct) : null;
  const title = t('dashboard.heatmap.title');
  const context = () =>
    heatmapContextBlock({
      marketLabel: MARKET_LABELS[market],
      market,
      asOf: entry.data?.asOf ?? null,
      tiles: (entry.data?.tiles ?? []).map((tile) => ({ symbol: tile.symbol, name: tile.name, sector: tile.sector, changePct: tile.changePct, weight: tileWeight(tile) })),
    });

  return (
    <div className="flex h-full flex-col">
      <div className="flex h-6 shrink-0 items-center gap-1.5 border-b border-edge/60 px-2 text-[10px]">
        <span className="text-subtle">{t('dashboard.heatmap.market')}</span>
        {MARKETS.map((id) => (
          <Button key={id} variant="bare" aria-pressed={market === id} onClick={() => setMarket(id)} className={cx('rounded px-1.5 font-semibold', market === id ? 'bg-white/10 text-ink' : 'text-muted hover:text-ink')}>
            {MARKET_LABELS[id]}
          </Button>
        ))}
        {badge && (
          <span className="rounded bg-amber-500/20 px-1 text-amber-300" title={badge.tooltip}>
            {badge.label}
          </span>
        )}
        <span className="flex-1" />
        {entry.data && <span className="font-mono text-subtle">{formatTimeOfDay(entry.data.asOf, lang)}</span>}
        <WidgetAiBadge widgetId="sector-heatmap" widgetTitle={title} contextBlock={context} />
      </div>
      <div className="min-h-0 flex-1">
        <HeatmapBody
          entry={entry}
          testId="sector-heatmap-tiles"
          unavailableText={market === 'sp500' ? t('dashboard.heatmap.unavailable') : t('dashboard.heatmap.notLoaded', { market: MARKET_LABELS[market] })}
          emptyText={t('dashboard.noData')}
          onRetry={() => void sectorHeatmapFeed.reload(market)}
        />
      </div>
    </div>
  );
}
