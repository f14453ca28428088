/** Crypto sections: the market context strip and summary, coin data, order book and trades. */
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { useLocaleStore } from '../../foundation/i18n/localeStore';
import { depthShares, type CoinMarketData, type CryptoSentiment, type OrderBook, type Trade } from '../logic/sectionReaders';
import { MISSING, compact, formatFixed, signedPercent, toneOf } from '../ui/format';
import { Section, Stat } from '../ui/Section';
import type { SectionCommon } from './common';

function fearGreedTone(label: string | undefined): string {
  const s = (label ?? '').toLowerCase();
  if (s.includes('greed')) return 'text-emerald-400';
  if (s.includes('fear')) return 'text-red-400';
  return 'text-yellow-300';
}

export function CryptoStrip({ sentiment }: { sentiment: CryptoSentiment | null | undefined }) {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  if (!sentiment) return null;
  return (
    <div className="flex flex-wrap items-center gap-x-4 gap-y-1 rounded-md border border-edge bg-panel/60 px-3 py-1.5 text-[11px]" data-testid="crypto-strip">
      <span className="text-subtle">
        {t('asset.sections.marketCap')} <span className="font-mono text-ink">${compact(sentiment.totalMarketCap, lang)}</span>
      </span>
      <span className="text-subtle">
        {t('asset.sections.btcDominance')} <span className="font-mono text-ink">{formatFixed(sentiment.btcDominance, lang, 1)}%</span>
      </span>
      {sentiment.fearGreedIndex !== undefined && (
        <span className="text-subtle">
          {t('asset.sections.fearGreed')} <span className={`font-mono ${fearGreedTone(sentiment.fearGreedLabel)}`}>{sentiment.fearGreedIndex}</span>
          {sentiment.fearGreedLabel && <span className={`ml-1 ${fearGreedTone(sentiment.fearGreedLabel)}`}>{sentiment.fearGreedLabel}</span>}
        </span>
      )}
    </div>
  );
}

export function CryptoMarket({ common, sentiment }: { common: SectionCommon; sentiment: CryptoSentiment | null | undefined }) {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  return (
    <Section symbol={common.symbol} title={t('asset.sections.cryptoMarket')} hasData={Boolean(sentiment)} loading={sentiment === undefined}>
      {sentiment && (
        <dl className="grid grid-cols-2 gap-x-4">
          <Stat label={t('asset.sections.marketCap')}>
            ${compact(sentiment.totalMarketCap, lang)} <span className={toneOf(sentiment.marketCapChange24h)}>{signedPercent(sentiment.marketCapChange24h, lang)}</span>
          </Stat>
          <Stat label={t('asset.sections.volume24h')}>${compact(sentiment.totalVolume24h, lang)}</Stat>
          <Stat label={t('asset.sections.btcDominance')}>{formatFixed(sentiment.btcDominance, lang, 1)}%</Stat>
          <Stat label={t('asset.sections.ethDominance')}>{formatFixed(sentiment.ethDominance, lang, 1)}%</Stat>
          {sentiment.activeCryptocurrencies !== undefined && <Stat label="">{t('asset.sections.assets', { count: sentiment.activeCryptocurrencies })}</Stat>}
          {sentiment.fearGreedIndex !== undefined && (
            <Stat label={t('asset.sections.fearGreed')}>
              <span className={fearGreedTone(sentiment.fearGreedLabel)}>
                {sentiment.fearGreedIndex} {sentiment.fearGreedLabel ?? ''}
              </span>
            </Stat>
          )}
        </dl>
      )}
    </Section>
  );
}

export function CoinData({ common, data, price, loading }: { common: SectionCommon; data: CoinMarketData | null | undefined; price: number; loading: boolean }) {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  const fromExtreme = (extreme: number | undefined) => (extreme && extreme > 0 && price > 0 ? signedPercent(((price - extreme) / extreme) * 100, lang, 1) : MISSING);
  return (
    <Section symbol={common.symbol} title={t('asset.sections.marketData')} subtitle={t('asset.sections.coinSource')} analysis="crypto-market" onAnalyze={common.analyze} hasData={Boolean(data)} loading={loading}>
      {data && (
        <dl className="grid grid-cols-2 gap-x-4">
          <Stat label={t('asset.sections.rank')}>{data.marketCapRank !== undefined ? `#${data.marketCapRank}` : MISSING}</Stat>
          <Stat label={t('asset.sections.marketCap')}>${compact(data.marketCap, lang)}</Stat>
          <Stat label={t('asset.sections.fdv')}>${compact(data.fullyDilutedValuation, lang)}</Stat>
          <Stat label={t('asset.sections.volume24h')}>${compact(data.totalVolume24h, lang)}</Stat>
          <Stat label={t('asset.sections.circulating')}>{compact(data.circulatingSupply, lang)}</Stat>
          <Stat label={t('asset.sections.totalSupply')}>{compact(data.totalSupply, lang)}</Stat>
          <Stat label={t('asset.sections.maxSupply')}>{compact(data.maxSupply, lang)}</Stat>
          <Stat label={t('asset.sections.change24h')}>
            <span className={toneOf(data.priceChange24h)}>{formatFixed(data.priceChange24h, lang, 2)}</span>
          </Stat>
          <Stat label={t('asset.sections.change7d')}>
            <span className={toneOf(data.priceChangePercent7d)}>{signedPercent(data.priceChangePercent7d, lang)}</span>
          </Stat>
          <Stat label={t('asset.sections.change30d')}>
            <span className={toneOf(data.priceChangePercent30d)}>{signedPercent(data.priceChangePercent30d, lang)}</span>
          </Stat>
          <Stat label={t('asset.sections.ath')}>
            {formatFixed(data.ath, lang, common.decimals)} <span className="text-subtle">{fromExtreme(data.ath)}</span>
          </Stat>
          <Stat label={t('asset.sections.atl')}>
            {formatFixed(data.atl, lang, common.decimals)} <span className="text-subtle">{fromExtreme(data.atl)}</span>
          </Stat>
        </dl>
      )}
    </Section>
  );
}

export function OrderBookSection({ common, book }: { common: SectionCommon; book: OrderBook | null | undefined }) {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  if (!book) return null;
  const depth = depthShares(book);
  const side = (levels: OrderBook['bids'], shares: number[], bid: boolean) => (
    <table className="w-full text-[11px]">
      <thead>
        <tr className="text-[10px] uppercase text-subtle">
          <th className="text-left font-medium">{bid ? t('asset.sections.bids') : t('asset.sections.asks')}</th>
          <th className="text-right font-medium">{t('asset.sections.quantity')}</th>
        </tr>
      </thead>
      <tbody className="font-mono tabular-nums">
        {levels.slice(0, 12).map((level, i) => (
          <tr key={i} className="relative">
            <td className={`relative py-px ${bid ? 'text-emerald-400' : 'text-red-400'}`}>
              <span className={`absolute inset-y-0 ${bid ? 'right-0 bg-emerald-500/10' : 'left-0 bg-red-500/10'}`} style={{ width: `${(shares[i] ?? 0) * 200}%`, maxWidth: '200%' }} aria-hidden />
              <span className="relative">{formatFixed(level.price, lang, common.decimals)}</span>
            </td>
            <td className="py-px text-right text-ink">{formatFixed(level.quantity, lang, 4)}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
  return (
    <Section symbol={common.symbol} title={t('asset.sections.orderBook')} subtitle={t('asset.sections.bookSource')} analysis="order-flow" onAnalyze={common.analyze} hasData>
      {book.spread !== undefined && (
        <p className="mb-1 text-[11px] text-muted">
          {t('asset.sections.spread')} <span className="font-mono text-ink">{formatFixed(book.spread, lang, common.decimals)}</span>
          {book.spreadPercent !== undefined && <span className="font-mono"> ({formatFixed(book.spreadPercent, lang, 3)}%)</span>}
        </p>
      )}
      <div className="grid grid-cols-2 gap-3 overflow-hidden">
        {side(book.bids, depth.bids, true)}
        {side(book.asks, depth.asks, false)}
      </div>
    </Section>
  );
}

export function TradesSection({ common, trades }: { common: SectionCommon; trades: readonly Trade[] | undefined }) {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  if (!trades || trades.length === 0) return null;
  return (
    <Section symbol={common.symbol} title={t('asset.sections.trades')} subtitle={t('asset.sections.tradesSource')} hasData>
      <table className="w-full text-[11px]">
        <thead>
          <tr className="text-[10px] uppercase text-subtle">
            <th className="text-left font-medium">{t('asset.sections.time')}</th>
            <th className="text-right font-medium">{t('asset.sections.price')}</th>
            <th className="text-right font-medium">{t('asset.sections.amount')}</th>
            <th className="text-right font-medium">{t('asset.sections.side')}</th>
          </tr>
        </thead>
        <tbody className="font-mono tabular-nums">
          {trades.slice(0, 15).map((trade) => (
            <tr key={trade.id} className="border-t border-edge/40">
              <td className="py-px text-muted">{trade.time > 0 ? new Date(trade.time).toLocaleTimeString(lang, { hour: '2-digit', minute: '2-digit', second: '2-digit' }) : MISSING}</td>
              <td className="py-px text-right text-ink">{formatFixed(trade.price, lang, common.decimals)}</td>
              <td className="py-px text-right text-ink">{trade.qty < 1 ? formatFixed(trade.qty, lang, 4) : compact(trade.qty, lang)}</td>
              <td className={`py-px text-right font-sans ${trade.buy ? 'text-emerald-400' : 'text-red-400'}`}>{trade.buy ? t('asset.sections.buy') : t('asset.sections.sell')}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </Section>
  );
}
