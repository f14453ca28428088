/** The panel's header: identity, type badge, AI menu, alert, the live price line and its provenance. */
import { Bell, RotateCw } from 'lucide-react';
import { useState } from 'react';
import { sendPageEvent } from '../../foundation/events/pageEvents';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { useLocaleStore } from '../../foundation/i18n/localeStore';
import type { AssetRef } from '../../market';
import { Button, IconButton } from '../../ui';
import { priceDecimals } from '../logic/decimals';
import { assetIdentity, sessionBadge } from '../logic/identity';
import { MENU_KINDS, type AnalysisKind } from '../logic/prompts';
import type { AssetQuote } from '../logic/quote';
import { rangePosition } from '../logic/technicals';
import { AnalysisMenu } from './AnalysisMenu';
import { compact, formatPrice, signedPercent, toneOf } from './format';

interface HeaderProps {
  asset: AssetRef;
  quote: AssetQuote | null;
  loading: boolean;
  refreshing: boolean;
  failedRefresh: boolean;
  /** When the quote was last loaded: a quote time more than a minute after it lies in the future. */
  checkedAt: number;
  sessionStatus: string | null | undefined;
  onRetry: () => void;
  onAnalyze: (kind: AnalysisKind) => void;
}

function showChange(quote: AssetQuote): boolean {
  if (quote.changeAvailable === false) return false;
  return quote.change !== undefined || quote.changePercent !== undefined;
}

export function AssetHeader({ asset, quote, loading, refreshing, failedRefresh, checkedAt, sessionStatus, onRetry, onAnalyze }: HeaderProps) {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  const identity = assetIdentity(asset.symbol, asset.name, quote?.exchange ?? asset.exchange, quote?.currency);
  const price = quote?.price ?? 0;
  const digits = priceDecimals(asset.type, price, quote?.currency);
  const asCurrency = asset.type !== 'FOREX' && quote?.currency && !quote.quoteUnit?.startsWith('US cents') ? quote.currency : undefined;
  const changeTone = toneOf(quote?.changePercent ?? quote?.change);
  const badge = asset.type === 'STOCK' && sessionStatus ? sessionBadge(sessionStatus) : null;

  return (
    <header className="space-y-1.5 border-b border-edge pb-2">
      <div className="flex flex-wrap items-center gap-2">
        {identity.kind === 'listing' ? (
          <div className="min-w-0">
            <h2 className="truncate text-sm font-semibold text-ink">{identity.title}</h2>
            <p className="truncate text-[11px] text-muted">{identity.descriptor}</p>
          </div>
        ) : (
          <div className="flex min-w-0 items-baseline gap-2">
            <h2 className="text-base font-semibold tracking-tight text-ink">{asset.symbol}</h2>
            {asset.name !== asset.symbol && <span className="truncate text-xs text-muted">{asset.name}</span>}
            {(quote?.exchange ?? asset.exchange) && <span className="text-[11px] text-subtle">{quote?.exchange ?? asset.exchange}</span>}
          </div>
        )}
        <span className="rounded border border-edge px-1.5 py-px text-[10px] font-semibold uppercase tracking-wider text-muted">{asset.type}</span>
        <span className="flex-1" />
        <AnalysisMenu kinds={MENU_KINDS[asset.type]} onRun={onAnalyze} />
        <IconButton icon={Bell} label={t('asset.alert')} onClick={() => sendPageEvent('vask:open-alert-composer', { symbol: asset.symbol, operator: null, threshold: null, message: '' })} />
      </div>

      <div className="flex flex-wrap items-baseline gap-x-3 gap-y-1" data-testid="asset-price-line">
        {loading && price <= 0 ? (
          <span className="text-sm text-muted">{t('asset.loading')}</span>
        ) : price > 0 ? (
          <>
            <span className="font-mono text-2xl font-semibold tabular-nums text-ink" data-testid="asset-price">
              {formatPrice(price, lang, digits, asCurrency)}
            </span>
            {quote && showChange(quote) && (
              <span className={`font-mono text-sm tabular-nums ${changeTone}`} data-testid="asset-change">
                {quote.change !== undefined ? `${quote.change > 0 ? '+' : ''}${quote.change.toFixed(digits)} ` : ''}
                {quote.changePercent !== undefined ? `(${signedPercent(quote.changePercent, lang)})` : ''}
              </span>
            )}
            {quote?.volume !== undefined && quote.volume > 0 && <span className="text-xs text-muted">{t('asset.vol', { value: compact(quote.volume, lang) })}</span>}
          </>
        ) : (
          <span className="font-mono text-2xl text-muted">--</span>
        )}
        {badge && (
          <span
            className={`rounded px-1.5 py-px text-[10px] font-semibold uppercase ${
              'key' in badge ? (badge.key === 'open' ? 'bg-emerald-500/15 text-emerald-300' : badge.key === 'ext' ? 'bg-yellow-500/15 text-yellow-300' : 'bg-white/5 text-muted') : 'bg-white/5 text-muted'
            }`}
          >
            {'key' in badge ? t(`asset.session.${badge.key}`) : badge.text}
          </span>
        )}
        {quote?.provisional && (
          <span className="flex items-center gap-1 text-[11px] text-yellow-300" data-testid="asset-provisional">
            {t('asset.provisional')}
            {failedRefresh && (
              <Button variant="link" onClick={onRetry} className="text-[11px]">
                {t('asset.retry')}
              </Button>
            )}
          </span>
        )}
        {refreshing && <RotateCw className="h-3 w-3 animate-spin text-subtle" aria-label={t('asset.refreshing')} />}
      </div>
      <QuoteDetails quote={quote} refreshing={refreshing} loading={loading} checkedAt={checkedAt} />
      {quote?.week52High !== undefined && quote.week52Low !== undefined && quote.week52High > 0 && quote.week52Low > 0 && (
        <Range52 low={quote.week52Low} high={quote.week52High} price={price} />
      )}
    </header>
  );
}

function Range52({ low, high, price }: { low: number; high: number; price: number }) {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  const digits = (v: number) => (v < 100 ? 2 : 0);
  const at = rangePosition(price, low, high);
  return (
    <div className="flex items-center gap-2 text-[11px]">
      <span className="text-subtle">{t('asset.range52')}</span>
      <span className="font-mono text-red-400">{formatPrice(low, lang, digits(low))}</span>
      <div className="relative h-1.5 w-40 rounded-full bg-gradient-to-r from-red-500/70 via-yellow-400/70 to-emerald-500/70">
        <span className="absolute top-1/2 h-3 w-0.5 -translate-y-1/2 bg-ink" style={{ left: `${at}%` }} />
      </div>
      <span className="font-mono text-emerald-400">{formatPrice(high, lang, digits(high))}</span>
    </div>
  );
}

function QuoteDetails({ quote, refreshing, loading, checkedAt }: { quote: AssetQuote | null; refreshing: boolean; loading: boolean; checkedAt: number }) {
  const t = useTranslation();
  const [open, setOpen] = useState(false);
  if (!quote || !(quote.price > 0)) {
    return <p className="text-[11px] text-subtle">{loading ? t('asset.details.loadingQuote') : t('asset.details.quoteUnavailable')}</p>;
  }
  const time = quote.timestamp;
  const timeText =
    time <= 0
      ? t('asset.details.timeNotReported')
      : quote.priceKind === 'barClose'
        ? `${t('asset.details.barDate')} ${new Date(time).toISOString().slice(0, 10)}`
        : checkedAt > 0 && time - checkedAt > 60_000
          ? `${t('asset.details.futureTimestamp')} ${new Date(time).toISOString().replace('T', ' ').slice(0, 19)} UTC`
          : `${new Date(time).toISOString().replace('T', ' ').slice(0, 19)} UTC`;
  const latency = quote.delayStatus ? t(`asset.details.${quote.delayStatus}`) : t('asset.details.latencyNotReported');
  const basis = quote.priceKind ? t(`asset.details.${quote.priceKind}`) : t('asset.details.kindNotReported');
  return (
    <div className="text-[11px] text-subtle">
      <Button variant="bare" onClick={() => setOpen((o) => !o)} aria-expanded={open} className="flex flex-wrap items-center gap-x-2 text-left hover:text-muted">
        <span>
          {t('asset.details.currency')}: {quote.currency ?? t('asset.details.notReported')}
        </span>
        {quote.quoteUnit && <span>· {t('asset.details.unit')}: {quote.quoteUnit}</span>}
        <span>· {timeText}</span>
        {quote.stale && <span className="text-yellow-300">· {t('asset.details.stale')}</span>}
        {refreshing && <span>· {t('asset.refreshing')}</span>}
      </Button>
      {open && (
        <dl className="mt-1 grid grid-cols-[max-content_1fr] gap-x-3 gap-y-0.5 rounded border border-edge/60 bg-black/20 p-2">
          {quote.quoteUnit && <Row label={t('asset.details.unit')} value={quote.quoteUnit} />}
          <Row label={t('asset.details.feed')} value={quote.feed ?? t('asset.details.notReported')} />
          <Row label={t('asset.details.latency')} value={latency} />
          <Row label={t('asset.details.priceBasis')} value={basis} />
          {quote.changeReference === 'rolling24h' && <Row label={t('asset.details.changeLabel')} value={t('asset.details.rolling24h')} />}
          {quote.changeReference === 'sessionOpen' && <Row label={t('asset.details.changeReference')} value={t('asset.details.sessionOpen')} />}
          <Row label={t('asset.details.timestamp')} value={t('asset.details.timestampNote')} />
          {!quote.changeAvailable && <Row label={t('asset.details.changeLabel')} value={t('asset.details.changeUnavailable')} />}
        </dl>
      )}
    </div>
  );
}

function Row({ label, value }: { label: string; value: string }) {
  return (
    <>
      <dt className="text-subtle">{label}</dt>
      <dd className="text-muted">{value}</dd>
    </>
  );
}
