/**
 * The watchlist's performance table: price, day change and 5-day, 1-month and 6-month returns of
 * the first ten symbols. Bars are read again only when the set of symbols changes; prices and the
 * day change follow the list as it refreshes.
 */
import { useEffect, useMemo, useState } from 'react';
import { captureSessionAssertion } from '../../foundation/api';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { DIRECTION_CLASS, PriceCell } from '../../ui';
import type { WatchlistItem } from '../../watchlists';
import { fetchYearOfBars } from '../api';
import { priceDigits } from '../logic/assetRows';
import { formatReturn, performanceKey, performanceRow, performanceSymbols, returnTone, type DailyBar } from '../logic/performanceReturns';

function ReturnCell({ value }: { value: number | null }) {
  return <td className={`truncate px-px text-right font-mono tabular-nums ${DIRECTION_CLASS[returnTone(value)]}`}>{formatReturn(value)}</td>;
}

export function PerformanceTable({ items }: { items: readonly WatchlistItem[] }) {
  const t = useTranslation();
  const covered = useMemo(() => performanceSymbols(items), [items]);
  const key = performanceKey(items);
  const [bars, setBars] = useState<{ key: string; bySymbol: Map<string, DailyBar[]> } | null>(null);

  useEffect(() => {
    let live = true;
    const assert = captureSessionAssertion();
    const today = new Date();
    const wanted = key === '' ? [] : key.split(',').map((entry) => entry.split(':') as [WatchlistItem['type'], string]);
    void Promise.allSettled(wanted.map(([type, symbol]) => fetchYearOfBars(type, symbol, today))).then((results) => {
      try {
        assert();
      } catch {
        return;
      }
      if (!live) return;
      // A symbol whose bars failed shows "--" rather than holding up the others.
      const bySymbol = new Map(wanted.map(([, symbol], i) => [symbol, results[i]?.status === 'fulfilled' ? results[i].value : []]));
      setBars({ key, bySymbol });
    });
    return () => {
      live = false;
    };
  }, [key]);

  if (!bars || bars.key !== key) {
    return (
      <p data-testid="explorer-performance-loading" className="px-3 py-2 text-[11px] text-muted">
        {t('explorer.loadingPerf')}
      </p>
    );
  }
  return (
    // Fixed columns: the Explorer is narrow, and a long symbol or return is cut rather than widening it.
    <table data-testid="explorer-performance-table" className="w-full shrink-0 table-fixed border-b border-edge text-[9px] [&_td:last-child]:pr-1">
      <colgroup>
        <col className="w-[19%]" />
        <col className="w-[21%]" />
        <col span={4} className="w-[15%]" />
      </colgroup>
      <thead>
        <tr className="text-[8.5px] uppercase tracking-wider text-subtle">
          <th className="py-1 pl-1 text-left font-medium">Sym</th>
          <th className="px-px text-right font-medium">Price</th>
          <th className="px-px text-right font-medium">1D</th>
          <th className="px-px text-right font-medium">5D</th>
          <th className="px-px text-right font-medium">1M</th>
          <th className="px-px pr-1 text-right font-medium">6M</th>
        </tr>
      </thead>
      <tbody>
        {covered.map((item) => {
          const row = performanceRow(item, bars.bySymbol.get(item.symbol) ?? []);
          return (
            <tr key={item.symbol} data-symbol={item.symbol} className="border-t border-white/[0.03]">
              <td title={row.symbol} className="truncate py-0.5 pl-1 pr-px font-mono font-semibold text-ink">{row.symbol}</td>
              <td className="truncate px-px text-right">{row.price === null ? '--' : <PriceCell value={row.price} digits={priceDigits(item.type, row.price, item.symbol)} />}</td>
              <ReturnCell value={row.day} />
              <ReturnCell value={row.week} />
              <ReturnCell value={row.month} />
              <ReturnCell value={row.halfYear} />
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}
