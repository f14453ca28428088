/** The states of a heatmap area, in order: loading, unavailable, error, empty, tiles. */
import { useTranslation } from '../../foundation/i18n/useTranslation';
import type { HeatmapEntry } from '../store/heatmapFeed';
import { ErrorBox, WidgetEmpty, WidgetLoading } from '../widgets/common';
import { Treemap } from './Treemap';

export function HeatmapBody({ entry, unavailableText, emptyText, onRetry, testId }: { entry: HeatmapEntry; unavailableText: string; emptyText: string; onRetry: () => void; testId: string }) {
  const t = useTranslation();
  const { data, error, loading } = entry;
  if (loading && !data) return <WidgetLoading label={t('dashboard.loading')} />;
  if (data?.unavailable) {
    return (
      <WidgetEmpty>
        <span className="block font-semibold text-zinc-300">{unavailableText}</span>
        <span className="block">{data.reason ?? t('dashboard.heatmap.tryLater')}</span>
      </WidgetEmpty>
    );
  }
  if (error && !data?.tiles.length) return <ErrorBox error={error} onRetry={onRetry} />;
  if (!data || data.tiles.length === 0) return <WidgetEmpty>{emptyText}</WidgetEmpty>;
  return <Treemap tiles={data.tiles} testId={testId} />;
}
