/**
 * The Explorer column: header and shortcuts, recently viewed, search, the active watchlist with
 * its folders, and Top Movers. Loaded on first display.
 */
import { BarChart3, BookOpen, Briefcase, Compass, PanelLeftClose, Search, Settings } from 'lucide-react';
import { useEffect, useMemo, useRef, useState, type MouseEvent } from 'react';
import { onPageEvent } from '../foundation/events/pageEvents';
import { useLocaleStore } from '../foundation/i18n/localeStore';
import { useTranslation } from '../foundation/i18n/useTranslation';
import type { AssetRef, AssetType } from '../market';
import { Button, IconButton, Spinner } from '../ui';
import { useAssetStore } from '../watchlists';
import { analyzeWithAi, copySymbol, hideExplorer, openAsset, openPanel } from './actions';
import { searchAssets } from './api';
import { createSearchSequencer, MIN_QUERY, type SearchView } from './logic/searchSequencer';
import { AssetRow } from './ui/AssetRow';
import { MoversSection } from './ui/MoversSection';
import { RowMenu, type RowMenuItem } from './ui/RowMenu';
import { WatchlistSection } from './ui/WatchlistSection';

export const PRICE_REFRESH_MS = 30_000;
const MAX_RECENT_SHOWN = 8;
const FILTERS: { id: AssetType | null; key: string }[] = [
  { id: null, key: 'explorer.all' },
  { id: 'STOCK', key: 'explorer.stocks' },
  { id: 'CRYPTO', key: 'explorer.crypto' },
  { id: 'FOREX', key: 'explorer.forex' },
  { id: 'COMMODITY', key: 'explorer.cmd' },
];

export default function ExplorerColumn() {
  const t = useTranslation();
  const lang = useLocaleStore((s) => s.locale);
  const recent = useAssetStore((s) => s.recentlyViewed);
  const watchlist = useAssetStore((s) => s.watchlist);
  const [search, setSearch] = useState<SearchView>({ query: '', filter: null, results: [], loading: false });
  const [menu, setMenu] = useState<{ x: number; y: number; items: RowMenuItem[] } | null>(null);
  const input = useRef<HTMLInputElement>(null);
  const sequencer = useMemo(() => createSearchSequencer({ search: searchAssets, onChange: setSearch }), []);
  const searching = search.query.trim().length >= MIN_QUERY;
  const listed = useMemo(() => new Set(watchlist.map((w) => w.symbol)), [watchlist]);

  useEffect(() => () => sequencer.dispose(), [sequencer]);
  useEffect(
    () =>
      onPageEvent('vask:focus-search', () => {
        input.current?.focus();
        input.current?.select();
      }),
    [],
  );
  useEffect(() => {
    const timer = setInterval(() => void useAssetStore.getState().refreshPrices(), PRICE_REFRESH_MS);
    return () => clearInterval(timer);
  }, []);

  const assetMenu = (event: MouseEvent, asset: AssetRef) => {
    event.preventDefault();
    const inList = listed.has(asset.symbol);
    setMenu({
      x: event.clientX,
      y: event.clientY,
      items: [
        { label: t('explorer.open'), onSelect: () => openAsset(asset) },
        { label: t('explorer.analyze'), onSelect: () => analyzeWithAi([asset]) },
        inList ? { label: t('explorer.inWatchlist'), disabled: true } : { label: t('explorer.addToWatchlist'), onSelect: () => useAssetStore.getState().addToWatchlist(asset) },
        { label: t('explorer.copySymbol'), onSelect: () => copySymbol(asset.symbol) },
      ],
    });
  };
  const handlers = { onOpen: openAsset, onMenu: assetMenu };

  return (
    <div data-testid="explorer" className="flex min-h-0 flex-1 flex-col bg-panel">
      <header className="flex h-[30px] shrink-0 items-center gap-2 border-b border-[#1f1f23] bg-[#0d0d10] px-2 text-[11px] font-medium uppercase tracking-wider text-muted">
        <IconButton label={t('explorer.settings')} icon={Settings} onClick={() => openPanel('settings')} />
        <Compass className="h-3.5 w-3.5" aria-hidden />
        <span className="flex-1 truncate">{t('explorer.title')}</span>
        <IconButton label={t('explorer.hide')} icon={PanelLeftClose} onClick={hideExplorer} />
      </header>
      <nav className="flex shrink-0 flex-col border-b border-edge py-1">
        {[
          { id: 'dashboard', icon: BarChart3, label: t('explorer.dashboard') },
          { id: 'portfolio', icon: Briefcase, label: t('explorer.portfolio') },
          { id: 'research', icon: BookOpen, label: t('explorer.research') },
        ].map(({ id, icon: Icon, label }) => (
          <Button key={id} variant="bare" onClick={() => openPanel(id)} className="flex h-[26px] items-center gap-2 px-3 text-left text-[11px] text-zinc-300 hover:bg-white/[0.04] hover:text-ink">
            <Icon className="h-3.5 w-3.5 text-muted" aria-hidden />
            {label}
          </Button>
        ))}
      </nav>
      <div className="shrink-0 border-b border-edge p-2">
        <label className="flex h-[28px] items-center gap-2 rounded border border-edge bg-canvas px-2 focus-within:border-accent/60">
          <Search className="h-3.5 w-3.5 shrink-0 text-muted" aria-hidden />
          <input
            ref={input}
            data-testid="explorer-search"
            type="search"
            aria-label={t('explorer.search')}
            placeholder={t('explorer.search')}
            value={search.query}
            onChange={(e) => sequencer.setQuery(e.target.value)}
            className="min-w-0 flex-1 bg-transparent text-xs text-ink placeholder:text-subtle focus:outline-none"
          />
          {search.loading ? <Spinner /> : null}
        </label>
        {searching ? (
          <div role="group" className="mt-2 flex flex-wrap gap-1">
            {FILTERS.map((f) => (
              <Button
                key={f.key}
                variant="bare"
                aria-pressed={search.filter === f.id}
                onClick={() => sequencer.setFilter(f.id)}
                className={`rounded px-2 py-0.5 text-[10px] font-medium ${search.filter === f.id ? 'bg-accent/20 text-accent' : 'bg-white/[0.04] text-muted hover:text-ink'}`}
              >
                {t(f.key)}
              </Button>
            ))}
          </div>
        ) : null}
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto">
        {searching ? (
          <section data-testid="explorer-search-results">
            <h3 className="px-3 pb-1 pt-2 text-[10px] font-semibold uppercase tracking-wider text-subtle">{t('explorer.searchResults')}</h3>
            {!search.loading && search.results.length === 0 ? <p className="px-3 py-2 text-[11px] text-muted">{t('explorer.noResults', { query: search.query.trim() })}</p> : null}
            <div role={search.results.length > 0 ? 'list' : undefined}>
              {search.results.map((r) => {
                const asset: AssetRef = { symbol: r.symbol, name: r.name, type: r.type as AssetType, ...(r.exchange ? { exchange: r.exchange } : {}), ...(r.currency ? { currency: r.currency } : {}) };
                return <AssetRow key={`${r.type}:${r.symbol}`} asset={asset} showTags onClick={() => openAsset(asset)} onContextMenu={(e) => assetMenu(e, asset)} testId="explorer-search-row" />;
              })}
            </div>
          </section>
        ) : (
          <>
            {recent.length > 0 ? (
              <section data-testid="explorer-recent" className="border-b border-edge pb-1">
                <h3 className="px-3 pb-1 pt-2 text-[10px] font-semibold uppercase tracking-wider text-subtle">{t('explorer.recent')}</h3>
                <div className="flex flex-wrap gap-1 px-3">
                  {recent.slice(0, MAX_RECENT_SHOWN).map((a) => (
                    <Button key={a.symbol} variant="bare" onClick={() => openAsset(a)} onContextMenu={(e) => assetMenu(e, a)} title={a.name} className="rounded bg-white/[0.04] px-1.5 py-0.5 font-mono text-[10px] text-zinc-300 hover:bg-white/[0.08] hover:text-ink">
                      {a.symbol}
                    </Button>
                  ))}
                </div>
              </section>
            ) : null}
            <WatchlistSection />
            <MoversSection handlers={handlers} lang={lang} />
          </>
        )}
      </div>
      {menu ? <RowMenu {...menu} onClose={() => setMenu(null)} /> : null}
    </div>
  );
}
