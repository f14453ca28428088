/** "Movers": pre-market, unusual volume and 52-week extremes, with exchange and sector filters. */
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Button, cx, Menu, MenuItem } from '../../ui';
import { compactCount, formatMoney, formatPct } from '../logic/formats';
import { dailyMoversPath, DEFAULT_SORT, filterBySector, firstSortDescending, moverPath, SECTOR_CHOICES, sortMovers, type MoverQuery, type MoverTab, type SortKey } from '../logic/moverQuery';
import { readDailyMovers, readMoverList, type MoverRow } from '../readers/movers';
import { toLoadError, type LoadError } from '../store/loadError';
import { moversCache } from '../store/wiring';
import { ErrorBox, NUM, openAsset, toneClass, WidgetLoading } from './common';

const EXCHANGES = ['ALL', 'NYSE', 'NASDAQ', 'IBEX', 'DAX', 'EURONEXT', 'OTHER'];
const REFRESH_MS = 120_000;

interface MoverView {
  rows: MoverRow[];
  notice: string | null;
  fallback: boolean;
  windowClosed: boolean;
  unsupported: boolean;
}

async function loadView(query: MoverQuery): Promise<MoverView> {
  const list = readMoverList(await moversCache.get(moverPath(query)));
  if (query.tab === 'extremes' && list.rows.length === 0 && !['ALL', 'NYSE', 'NASDAQ'].includes(query.exchange)) {
    const daily = readDailyMovers(await moversCache.get(dailyMoversPath(query.exchange)));
    const highs = query.extreme === 'highs';
    return { rows: highs ? daily.gainers : daily.losers, notice: highs ? 'dashboard.movers.fallbackGainers' : 'dashboard.movers.fallbackLosers', fallback: true, windowClosed: false, unsupported: false };
  }
  return { rows: list.rows, notice: null, fallback: false, windowClosed: list.windowClosed, unsupported: list.unsupportedExchange };
}

export function MoversWidget() {
  const t = useTranslation();
  const [query, setQuery] = useState<MoverQuery>({ tab: 'premarket', direction: 'up', extreme: 'highs', exchange: 'ALL' });
  const [sectors, setSectors] = useState<string[]>([]);
  const [sort, setSort] = useState<{ key: SortKey; descending: boolean } | null>(null);
  const [view, setView] = useState<MoverView | null>(null);
  const [error, setError] = useState<LoadError | null>(null);
  const [refreshFailed, setRefreshFailed] = useState(false);
  const [loading, setLoading] = useState(true);
  const latest = useRef(0);

  const load = useCallback(() => {
    const ticket = ++latest.current;
    setLoading(true);
    loadView(query).then(
      (next) => {
        if (ticket !== latest.current) return;
        setView(next);
        setError(null);
        setRefreshFailed(false);
        setLoading(false);
      },
      (failure: unknown) => {
        if (ticket !== latest.current) return;
        setError(toLoadError(failure, t('dashboard.movers.failed')));
        setRefreshFailed(true);
        setLoading(false);
      },
    );
  }, [query, t]);

  useEffect(() => {
    setView(null);
    setSort(null);
    load();
  }, [load]);
  useEffect(() => {
    const id = setInterval(() => {
      if (document.visibilityState !== 'hidden') load();
    }, REFRESH_MS);
    return () => clearInterval(id);
  }, [load]);

  const sortKey = sort?.key ?? DEFAULT_SORT[query.tab];
  const rows = useMemo(() => (view ? sortMovers(filterBySector(view.rows, sectors), sortKey, sort?.descending ?? true) : []), [view, sectors, sortKey, sort]);
  const clickSort = (key: SortKey) => setSort((s) => (s?.key === key ? { key, descending: !s.descending } : { key, descending: firstSortDescending(key) }));
  const setTab = (tab: MoverTab) => setQuery((q) => ({ ...q, tab }));
  const exchangeLabel = (ex: string) => (ex === 'ALL' ? t('dashboard.movers.all') : ex === 'EURONEXT' ? 'Euronext' : ex === 'OTHER' ? t('dashboard.movers.other') : ex);

  const columns: { key: SortKey; label: string; className?: string }[] = [
    { key: 'symbol', label: t('dashboard.movers.col.symbol') },
    { key: 'price', label: t('dashboard.movers.col.price'), className: 'text-right' },
    { key: 'percentChange', label: '%Chg', className: 'text-right' },
    { key: 'volume', label: 'Vol', className: 'text-right' },
    ...(query.tab === 'unusual' ? [{ key: 'volRatio' as const, label: 'Vol/Avg', className: 'text-right' }] : []),
    ...(query.tab === 'extremes' && !view?.fallback ? [{ key: 'distancePct' as const, label: t('dashboard.movers.col.distance'), className: 'text-right' }] : []),
    { key: 'sector', label: t('dashboard.movers.col.sector') },
  ];

  const emptyText =
    query.tab === 'premarket'
      ? view?.unsupported
        ? t('dashboard.movers.empty.premarketUsOnly')
        : view?.windowClosed
          ? t('dashboard.movers.empty.premarketOpens')
          : t('dashboard.movers.empty.premarket')
      : query.tab === 'unusual'
        ? view?.windowClosed
          ? t('dashboard.movers.empty.unusualOpens')
          : t('dashboard.movers.empty.unusual')
        : t('dashboard.movers.empty.extremes');

  return (
    <div className="flex h-full flex-col text-[11px]">
      <div className="flex shrink-0 items-center gap-0.5 border-b border-edge/60 px-1">
        {(['premarket', 'unusual', 'extremes'] as const).map((tab) => (
          <Button key={tab} variant="bare" aria-pressed={query.tab === tab} onClick={() => setTab(tab)} className={cx('px-1.5 py-0.5 text-[10px] font-semibold uppercase', query.tab === tab ? 'text-accent shadow-[inset_0_-2px_0_theme(colors.accent)]' : 'text-muted hover:text-ink')}>
            {t(`dashboard.movers.tab.${tab}`)}
          </Button>
        ))}
      </div>
      <div className="flex shrink-0 flex-wrap items-center gap-1 border-b border-edge/60 px-1 py-0.5 text-[10px]">
        {query.tab === 'premarket' &&
          (['up', 'down'] as const).map((d) => (
            <Button key={d} variant="bare" aria-pressed={query.direction === d} onClick={() => setQuery((q) => ({ ...q, direction: d }))} className={cx('rounded px-1.5', query.direction === d ? 'bg-white/10 text-ink' : 'text-muted')}>
              {t(d === 'up' ? 'dashboard.movers.gainers' : 'dashboard.movers.losers')}
            </Button>
          ))}
        {query.tab === 'unusual' && <span className="px-1 text-subtle">Vol ≥ 3× SMA20</span>}
        {query.tab === 'extremes' &&
          (['highs', 'lows'] as const).map((x) => (
            <Button key={x} variant="bare" aria-pressed={query.extreme === x} onClick={() => setQuery((q) => ({ ...q, extreme: x }))} className={cx('rounded px-1.5', query.extreme === x ? 'bg-white/10 text-ink' : 'text-muted')}>
              {t(x === 'highs' ? 'dashboard.movers.highs' : 'dashboard.movers.lows')}
            </Button>
          ))}
        <span className="flex-1" />
        <Menu trigger={<Button variant="bare" className="rounded border border-edge px-1.5 text-muted hover:text-ink" aria-label={`${t('dashboard.movers.exchange')}: ${exchangeLabel(query.exchange)}`}>{exchangeLabel(query.exchange)}</Button>}>
          {EXCHANGES.map((ex) => (
            <MenuItem key={ex} onSelect={() => setQuery((q) => ({ ...q, exchange: ex }))}>
              {exchangeLabel(ex)}
            </MenuItem>
          ))}
        </Menu>
        <Menu trigger={<Button variant="bare" className="rounded border border-edge px-1.5 text-muted hover:text-ink">{sectors.length ? `${t('dashboard.movers.sectors')} (${sectors.length})` : t('dashboard.movers.sectors')}</Button>}>
          {SECTOR_CHOICES.map(([label, value]) => (
            <MenuItem key={value} onSelect={(e) => { e.preventDefault(); setSectors((s) => (s.includes(value) ? s.filter((v) => v !== value) : [...s, value])); }}>
              <span className="w-3">{sectors.includes(value) ? '✓' : ''}</span>
              {label}
            </MenuItem>
          ))}
        </Menu>
      </div>
      {view?.notice && <p className="shrink-0 px-2 py-0.5 text-[10px] text-amber-300">{t(view.notice)}</p>}
      {refreshFailed && view && view.rows.length > 0 && <p className="shrink-0 px-2 py-0.5 text-[10px] text-amber-300">{t('dashboard.movers.staleNotice')}</p>}
      <div className="min-h-0 flex-1 overflow-auto">
        {!view && loading ? (
          <WidgetLoading />
        ) : !view && error ? (
          <ErrorBox error={error} onRetry={load} />
        ) : rows.length === 0 ? (
          <p className="p-3 text-center text-[11px] text-muted">{emptyText}</p>
        ) : (
          <table className="w-full border-collapse">
            <thead className="sticky top-0 bg-panel text-[10px] text-subtle">
              <tr>
                {columns.map((c) => (
                  <th key={c.key} className={cx('px-1.5 py-0.5 font-medium', c.className ?? 'text-left')} aria-sort={sortKey === c.key ? (sort?.descending ?? true ? 'descending' : 'ascending') : 'none'}>
                    <Button variant="bare" onClick={() => clickSort(c.key)} className={sortKey === c.key ? 'text-accent' : 'hover:text-ink'}>
                      {c.label}
                    </Button>
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {rows.map((row) => (
                <tr key={row.symbol} className="border-t border-edge/40 hover:bg-white/[0.04]">
                  <td className="px-1.5 py-0.5 font-semibold text-zinc-200">
                    <Button variant="bare" className="hover:text-accent" onClick={() => openAsset({ symbol: row.symbol, type: 'STOCK', name: row.symbol })}>
                      {row.symbol}
                    </Button>
                    {row.session === 'pre' && <span className="ml-1 rounded bg-amber-400/20 px-0.5 text-[8px] uppercase text-amber-300">pre</span>}
                  </td>
                  <td className={cx(NUM, 'px-1.5 text-right text-ink')}>{formatMoney(row.price, row.currency ?? 'USD')}</td>
                  <td className={cx(NUM, 'px-1.5 text-right', toneClass(row.percentChange))}>{formatPct(row.percentChange)}</td>
                  <td className={cx(NUM, 'px-1.5 text-right text-muted')}>{compactCount(row.volume)}</td>
                  {query.tab === 'unusual' && <td className={cx(NUM, 'px-1.5 text-right text-accent')}>{row.volRatio === null ? '—' : `${row.volRatio.toFixed(1)}×`}</td>}
                  {query.tab === 'extremes' && !view?.fallback && <td className={cx(NUM, 'px-1.5 text-right text-muted')}>{formatPct(row.distancePct)}</td>}
                  <td className="max-w-[90px] truncate px-1.5 text-subtle">{row.sector ?? '—'}</td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </div>
    </div>
  );
}
