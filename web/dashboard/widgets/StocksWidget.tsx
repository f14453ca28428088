/** "Top Stocks": US tickers and the regional lists, as tiles. */
import { useEffect, useState } from 'react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Button, cx } from '../../ui';
import { formatMoney } from '../logic/formats';
import type { StockQuote } from '../readers/marketOverview';
import { REGIONAL_STOCKS, STOCK_REGIONS, type StockRegion } from '../store/regionalStocks';
import { useDashboardData } from '../store/wiring';
import { NUM, openAsset, Pct, WidgetEmpty } from './common';

type StocksTab = 'ALL' | 'US' | StockRegion;
const TABS: readonly StocksTab[] = ['ALL', 'US', 'EU', 'ASIA', 'LATAM'];

interface Tile {
  quote: StockQuote;
  name: string | null;
  exchange: string | null;
}

function regionalTiles(region: StockRegion, quotes: readonly StockQuote[]): Tile[] {
  return REGIONAL_STOCKS[region].flatMap((stock) => {
    const quote = quotes.find((q) => q.symbol === stock.symbol);
    return quote ? [{ quote, name: stock.name, exchange: stock.exchange }] : [];
  });
}

export function StocksWidget() {
  const t = useTranslation();
  const [tab, setTab] = useState<StocksTab>('US');
  const data = useDashboardData((s) => s.data);
  const intl = useDashboardData((s) => s.intl);
  const fetchIntl = useDashboardData((s) => s.fetchIntlStocks);

  useEffect(() => {
    const regions = tab === 'ALL' ? STOCK_REGIONS : tab === 'US' ? [] : [tab];
    for (const region of regions) void fetchIntl(region);
  }, [tab, fetchIntl]);

  const us: Tile[] = (data?.tickerStocks ?? []).map((quote) => ({ quote, name: null, exchange: null }));
  const regions = tab === 'ALL' ? STOCK_REGIONS : tab === 'US' ? [] : [tab];
  const tiles = [...(tab === 'ALL' || tab === 'US' ? us : []), ...regions.flatMap((r) => regionalTiles(r, intl[r].stocks))];
  const loading = regions.some((r) => intl[r].loading);
  const emptyRegion = tab !== 'ALL' && tab !== 'US' && !loading && intl[tab].fetchedAt !== null && tiles.length === 0;

  return (
    <div className="flex h-full flex-col">
      <div role="tablist" className="flex shrink-0 gap-0.5 border-b border-edge/60 px-1">
        {TABS.map((id) => (
          <Button key={id} variant="bare" role="tab" aria-selected={tab === id} onClick={() => setTab(id)} className={cx('px-2 py-0.5 text-[10px] font-semibold uppercase', tab === id ? 'text-accent shadow-[inset_0_-2px_0_theme(colors.accent)]' : 'text-muted hover:text-ink')}>
            {t(`dashboard.stocks.tab.${id}`)}
          </Button>
        ))}
      </div>
      {emptyRegion ? (
        <WidgetEmpty>{t('dashboard.stocks.noRegion', { region: t(`dashboard.stocks.tab.${tab}`) })}</WidgetEmpty>
      ) : (
        <div className="grid flex-1 auto-rows-min grid-cols-[repeat(auto-fill,minmax(100px,1fr))] gap-1 overflow-auto p-1">
          {tiles.map(({ quote, name, exchange }) => (
            <Button key={quote.symbol} variant="bare" onClick={() => openAsset({ symbol: quote.symbol, type: 'STOCK', name: name ?? quote.symbol })} className="flex flex-col rounded border border-edge/70 bg-black/20 px-1.5 py-1 text-left hover:bg-white/[0.04]">
              <span className="flex items-center gap-1">
                <span className="truncate text-[11px] font-semibold text-ink">{quote.symbol}</span>
                {exchange && <span className="rounded bg-white/10 px-0.5 text-[8px] text-muted">{exchange}</span>}
              </span>
              {name && <span className="truncate text-[9px] text-subtle">{name}</span>}
              <span className={cx(NUM, 'text-[11px] text-ink')}>{formatMoney(quote.price, quote.currency ?? 'USD')}</span>
              <Pct value={quote.changePercent} className="text-[10px]" />
            </Button>
          ))}
          {loading && tiles.length === 0 && Array.from({ length: 6 }, (_, k) => <span key={k} className="h-14 animate-pulse rounded bg-white/5" />)}
        </div>
      )}
    </div>
  );
}
