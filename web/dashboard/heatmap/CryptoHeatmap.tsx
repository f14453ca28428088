/** The crypto heatmap: the largest coins by market cap. */
import { formatTimeOfDay } from '../../foundation/i18n/formatters';
import { useLocaleStore } from '../../foundation/i18n/localeStore';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { CRYPTO_HEATMAP_LIMIT, cryptoHeatmapFeed } from '../store/wiring';
import { HeatmapBody } from './HeatmapBody';
import { useHeatmapEntry } from './useHeatmapEntry';

export function CryptoHeatmap() {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  const entry = useHeatmapEntry(cryptoHeatmapFeed, 'crypto');
  return (
    <div className="flex h-full flex-col">
      <div className="flex h-6 shrink-0 items-center gap-2 border-b border-edge/60 px-2 text-[10px]">
        <span className="font-semibold text-zinc-300">{t('dashboard.heatmap.topByCap', { limit: CRYPTO_HEATMAP_LIMIT })}</span>
        <span className="flex-1" />
        {entry.data && <span className="font-mono text-subtle">{formatTimeOfDay(entry.data.asOf, lang)}</span>}
      </div>
      <div className="min-h-0 flex-1">
        <HeatmapBody
          entry={entry}
          testId="crypto-heatmap-tiles"
          unavailableText={t('dashboard.heatmap.cryptoUnavailable')}
          emptyText={t('dashboard.heatmap.noCrypto')}
          onRetry={() => void cryptoHeatmapFeed.reload('crypto')}
        />
      </div>
    </div>
  );
}
