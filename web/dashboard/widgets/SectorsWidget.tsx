/** "Sector Rotation": sectors by horizon, coloured by thresholds, sortable by any horizon. */
import { useMemo, useState } from 'react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Button, cx } from '../../ui';
import { sectorTone, shortSectorName, type SectorHorizon, type Tone } from '../logic/bands';
import { formatPct } from '../logic/formats';
import { useDashboardData } from '../store/wiring';
import { NUM, WidgetEmpty, WidgetLoading } from './common';

const HORIZONS: readonly SectorHorizon[] = ['1D', '1W', '1M', '3M', 'YTD', '1Y'];
const TONE_CLASS: Readonly<Record<Tone, string>> = {
  'strong-up': 'bg-emerald-600/70 text-white',
  up: 'bg-emerald-500/25 text-emerald-200',
  flat: 'text-zinc-300',
  down: 'bg-red-500/25 text-red-200',
  'strong-down': 'bg-red-600/70 text-white',
};

type Row = { sector: string; values: Partial<Record<SectorHorizon, number>> };

export function SectorsWidget() {
  const t = useTranslation();
  const data = useDashboardData((s) => s.data);
  const [sortBy, setSortBy] = useState<SectorHorizon>('1D');
  const rows = useMemo<Row[]>(() => {
    if (!data) return [];
    const bySector = new Map<string, Row>();
    for (const s of data.sectorPerformance) bySector.set(s.sector, { sector: s.sector, values: { '1D': s.avgChange } });
    for (const s of data.sectorMultiTimeframe) {
      const row = bySector.get(s.sector) ?? { sector: s.sector, values: {} };
      Object.assign(row.values, s.returns);
      bySector.set(s.sector, row);
    }
    return [...bySector.values()].sort((a, b) => (b.values[sortBy] ?? -Infinity) - (a.values[sortBy] ?? -Infinity));
  }, [data, sortBy]);
  if (!data) return <WidgetLoading label={t('dashboard.sectors.loading')} />;
  if (rows.length === 0) return <WidgetEmpty>{t('dashboard.sectors.unavailable')}</WidgetEmpty>;
  const avg = data.marketBreadth?.marketAvgChange ?? null;
  return (
    <div className="h-full overflow-auto">
      <table className="w-full border-collapse text-[11px]">
        <thead className="sticky top-0 bg-panel">
          <tr className="text-[10px] text-subtle">
            <th className="px-2 py-0.5 text-left font-medium">{avg !== null ? t('dashboard.sectors.market', { pct: formatPct(avg) }) : ''}</th>
            {HORIZONS.map((h) => (
              <th key={h} className="px-0.5 py-0.5 text-right font-medium" aria-sort={sortBy === h ? 'descending' : 'none'}>
                <Button variant="bare" onClick={() => setSortBy(h)} className={cx('px-1', sortBy === h ? 'text-accent' : 'hover:text-ink')}>
                  {h}
                </Button>
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => (
            <tr key={row.sector} className="border-t border-edge/40">
              <td className="truncate px-2 py-0.5 text-zinc-300" title={row.sector}>
                {shortSectorName(row.sector)}
              </td>
              {HORIZONS.map((h) => {
                const v = row.values[h];
                return (
                  <td key={h} className={cx(NUM, 'px-1 py-0.5 text-right', v === undefined ? 'text-subtle' : TONE_CLASS[sectorTone(h, v)])}>
                    {v === undefined ? '—' : formatPct(v, 1)}
                  </td>
                );
              })}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
