/** "Indices & VIX": the VIX gauge, one card per index, the 10Y, the dollar and the world ETFs. */
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Button, cx } from '../../ui';
import { markerPercent, vixBand, vixTermStructure } from '../logic/bands';
import { basisPoints, compactCount, formatPlain } from '../logic/formats';
import type { StockQuote } from '../readers/marketOverview';
import { useDashboardData } from '../store/wiring';
import { AssetRow, FreshnessBadge, NUM, openAsset, Pct, toneClass, WidgetEmpty } from './common';

const CARD_LABELS: Readonly<Record<string, string>> = {
  SPY: 'SPY · S&P 500 ETF',
  QQQ: 'QQQ · Nasdaq 100 ETF',
  DIA: 'DIA · Dow ETF',
  IWM: 'IWM · Russell 2000 ETF',
  VIXY: 'VIX',
  TNX: '10Y Treasury',
  DXY: 'US Dollar',
  EFA: 'Intl Developed',
  EWG: 'Germany',
  FXI: 'China',
  EWJ: 'Japan',
};
const WORLD_ETFS = ['EFA', 'EWG', 'EWJ', 'FXI'];

function RangeBar({ low, high, price }: { low: number | null; high: number | null; price: number }) {
  if (low === null || high === null || !(high > low)) return null;
  const pct = markerPercent(price - low, high - low);
  return (
    <div className="mt-1">
      <div className="relative h-1 rounded bg-white/10">
        <span className="absolute top-1/2 h-2 w-0.5 -translate-y-1/2 bg-accent" style={{ left: `${pct}%` }} />
      </div>
      <div className={cx(NUM, 'mt-0.5 flex justify-between text-[9px] text-subtle')}>
        <span>{formatPlain(low)}</span>
        <span>52w</span>
        <span>{formatPlain(high)}</span>
      </div>
    </div>
  );
}

function QuoteCard({ quote, label, clickable }: { quote: StockQuote; label: string; clickable: boolean }) {
  const body = (
    <div className="flex w-full flex-col">
      <span className="truncate text-[10px] font-semibold uppercase tracking-wide text-muted">{label}</span>
      <span className="flex items-baseline gap-2">
        <span className={cx(NUM, 'text-sm font-semibold text-ink')}>{formatPlain(quote.price)}</span>
        <span className={cx(NUM, 'text-[11px]', toneClass(quote.changePercent))}>{formatPlain(quote.change)}</span>
        <Pct value={quote.changePercent} className="text-[11px]" />
      </span>
      <span className={cx(NUM, 'text-[9px] text-subtle')}>
        O {formatPlain(quote.open)} H {formatPlain(quote.high)} L {formatPlain(quote.low)} V {compactCount(quote.volume)}
      </span>
      {quote.volume !== null && quote.avgVolume !== null && (
        <span className={cx(NUM, 'text-[9px] text-subtle')}>
          Vol: {compactCount(quote.volume)} (Avg: {compactCount(quote.avgVolume)})
        </span>
      )}
      <RangeBar low={quote.week52Low} high={quote.week52High} price={quote.price} />
    </div>
  );
  return (
    <div className="min-w-[150px] flex-1 rounded border border-edge/70 bg-black/20" data-testid={`index-card-${quote.symbol}`}>
      {clickable ? (
        <AssetRow asset={{ symbol: quote.symbol, type: 'STOCK', name: label }} className="py-1">
          {body}
        </AssetRow>
      ) : (
        <div className="px-2 py-1">{body}</div>
      )}
    </div>
  );
}

export function IndicesWidget() {
  const t = useTranslation();
  const data = useDashboardData((s) => s.data);
  const lastUpdated = useDashboardData((s) => s.lastUpdated);
  if (!data) return null;
  const global = (symbol: string) => data.globalMarketIndices.find((g) => g.symbol === symbol || g.symbol === `^${symbol}`);
  const globalIdx = (symbol: string) => data.globalIndices.find((q) => q.symbol === symbol);
  const vixGlobal = global('VIX');
  const vix = vixGlobal?.price ?? globalIdx('VIXY')?.price ?? null;
  const vix3m = global('VIX3M')?.price ?? null;
  const tenY = global('TNX');
  const dxy = global('DXY') ?? data.globalMarketIndices.find((g) => g.symbol === 'DX-Y.NYB');
  const hasAny = vix !== null || tenY || dxy || data.indices.length > 0 || ['VIXY', 'TNX', 'DXY', ...WORLD_ETFS].some((s) => globalIdx(s));
  if (!hasAny) return <WidgetEmpty>{t('dashboard.noData')}</WidgetEmpty>;
  const term = vix !== null && vix3m !== null ? vixTermStructure(vix, vix3m) : null;
  const treasury10 = data.treasuryYields?.yields.find((y) => y.maturity === '10Y');

  return (
    <div className="flex h-full flex-col">
      <div className="flex flex-1 flex-wrap content-start gap-1 p-1">
        {vix !== null && (
          <Button variant="bare" onClick={() => openAsset({ symbol: 'VIXY', type: 'STOCK', name: 'VIX' })} className="min-w-[150px] flex-1 rounded border border-edge/70 bg-black/20 px-2 py-1 text-left hover:bg-white/[0.04]">
            <span className="text-[10px] font-semibold uppercase tracking-wide text-muted">{t('dashboard.indices.vixGauge')}</span>
            <span className="flex items-baseline gap-2">
              <span className={cx(NUM, 'text-sm font-semibold text-ink')}>{vix.toFixed(2)}</span>
              <span className="text-[11px] text-accent">{t(`dashboard.band.${vixBand(vix)}`)}</span>
            </span>
            <div className="relative mt-1 h-1.5 rounded bg-gradient-to-r from-emerald-500 via-amber-400 to-red-500">
              <span className="absolute top-1/2 h-3 w-0.5 -translate-y-1/2 bg-white" style={{ left: `${markerPercent(vix, 80)}%` }} />
            </div>
            {term && (
              <span className={cx(NUM, 'mt-1 block text-[10px] text-subtle')}>
                VIX/VIX3M: {term.ratio.toFixed(2)} · {t(`dashboard.term.${term.shape}`)}
              </span>
            )}
          </Button>
        )}
        {data.indices.map((q) => (
          <QuoteCard key={q.symbol} quote={q} label={CARD_LABELS[q.symbol] ?? q.symbol} clickable />
        ))}
        {tenY && (
          <div className="min-w-[120px] flex-1 rounded border border-edge/70 bg-black/20 px-2 py-1">
            <span className="text-[10px] font-semibold uppercase tracking-wide text-muted">{CARD_LABELS.TNX}</span>
            <span className="flex items-baseline gap-2">
              <span className={cx(NUM, 'text-sm font-semibold text-ink')}>{tenY.price.toFixed(2)}%</span>
              {treasury10 && <span className={cx(NUM, 'text-[11px]', toneClass(treasury10.change))}>{basisPoints(treasury10.change)}</span>}
            </span>
          </div>
        )}
        {dxy && (
          <div className="min-w-[120px] flex-1 rounded border border-edge/70 bg-black/20 px-2 py-1">
            <span className="text-[10px] font-semibold uppercase tracking-wide text-muted">{CARD_LABELS.DXY}</span>
            <span className="flex items-baseline gap-2">
              <span className={cx(NUM, 'text-sm font-semibold text-ink')}>{formatPlain(dxy.price)}</span>
              <Pct value={dxy.changePercent} className="text-[11px]" />
            </span>
          </div>
        )}
        {WORLD_ETFS.map((symbol) => {
          const q = globalIdx(symbol);
          return q ? <QuoteCard key={symbol} quote={q} label={CARD_LABELS[symbol]!} clickable={false} /> : null;
        })}
      </div>
      <FreshnessBadge at={lastUpdated} marketOpen={data.marketPhase === 'open'} />
    </div>
  );
}
