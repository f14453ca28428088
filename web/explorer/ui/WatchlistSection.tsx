/**
 * The active watchlist with its folders: rows in display order, selection with Shift and ⌘/Ctrl,
 * keyboard removal, drops of assets and folders, folder menus, the performance table and a resize handle.
 */
import { ChevronDown, ChevronRight, Folder, FolderInput, FolderPlus, Table2, X } from 'lucide-react';
import { useCallback, useMemo, useRef, useState, type KeyboardEvent, type MouseEvent } from 'react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { readString, writeString } from '../../foundation/storage/storage';
import type { AssetRef } from '../../market';
import { Button, IconButton } from '../../ui';
import { useAssetStore, watchlistRows, type WatchlistFolder, type WatchlistRow } from '../../watchlists';
import { ASSET_MIME, FOLDER_MIME, analyzeWithAi, copySymbol, openAsset } from '../actions';
import { clampHeight, readDroppedAsset, readDroppedFolder } from '../logic/drops';
import { EMPTY_SELECTION, clickRow, selectAll, type Selection } from '../logic/selection';
import { AssetRow } from './AssetRow';
import { ConfirmBox } from './ConfirmBox';
import { PerformanceTable } from './PerformanceTable';
import { RowMenu, type RowMenuItem } from './RowMenu';
import { WatchlistSwitcher } from './WatchlistSwitcher';

const HEIGHT_KEY = 'vask:watchlist-height';
const DEFAULT_HEIGHT = 200;
const PERF_KEY = 'vask:watchlist-perf';

function isEditable(target: EventTarget | null): boolean {
  const el = target as HTMLElement | null;
  return !!el && (el.isContentEditable || el.tagName === 'INPUT' || el.tagName === 'TEXTAREA' || el.tagName === 'SELECT');
}

function storedHeight(): number {
  const value = Number(readString(HEIGHT_KEY));
  return Number.isFinite(value) && value > 0 ? value : DEFAULT_HEIGHT;
}

type Menu = { x: number; y: number; items: RowMenuItem[] };

/** Rows are keyed by place: a symbol may show in several folders and unfiled. */
function keyOf(row: WatchlistRow): string {
  return row.kind === 'folder' ? `folder:${row.folder.id}` : `${row.folderId ?? 'root'}:${row.symbol}`;
}
type Confirm = { question: string; label: string; run: () => void };

export function WatchlistSection() {
  const t = useTranslation();
  const items = useAssetStore((s) => s.watchlist);
  const folders = useAssetStore((s) => s.folders);
  const store = useAssetStore.getState;
  const [selection, setSelection] = useState<Selection>(EMPTY_SELECTION);
  const [menu, setMenu] = useState<Menu | null>(null);
  const [confirm, setConfirm] = useState<Confirm | null>(null);
  const [renaming, setRenaming] = useState<{ id: string; name: string } | null>(null);
  const [dropping, setDropping] = useState(false);
  const [height, setHeight] = useState(() => clampHeight(storedHeight(), window.innerHeight));
  const [showPerf, setShowPerf] = useState(() => readString(PERF_KEY) === '1');
  const section = useRef<HTMLDivElement>(null);

  const bySymbol = useMemo(() => new Map(items.map((i) => [i.symbol, i])), [items]);
  const rows = useMemo(() => watchlistRows(folders, items.map((i) => i.symbol)), [folders, items]);
  const order = useMemo(() => rows.filter((r) => r.kind === 'symbol').map(keyOf), [rows]);
  const selectedSymbols = useMemo(() => [...new Set([...selection.keys].map((k) => k.slice(k.indexOf(':') + 1)))].filter((s) => bySymbol.has(s)), [selection, bySymbol]);

  const askRemove = useCallback(
    (symbols: string[]) => {
      if (symbols.length === 0) return;
      setConfirm({
        question: symbols.length === 1 ? t('explorer.removeConfirm', { symbol: symbols[0]! }) : t('explorer.removeManyConfirm', { count: symbols.length }),
        label: t('explorer.remove'),
        run: () => {
          store().removeManyFromWatchlist(symbols);
          setSelection(EMPTY_SELECTION);
        },
      });
    },
    [store, t],
  );

  const onKeyDown = (event: KeyboardEvent) => {
    if (isEditable(event.target)) return;
    if (event.key === 'Escape') setSelection(EMPTY_SELECTION);
    else if ((event.metaKey || event.ctrlKey) && event.key.toLowerCase() === 'a') {
      event.preventDefault();
      setSelection(selectAll(order));
    } else if (event.key === 'Delete' || event.key === 'Backspace') {
      event.preventDefault();
      askRemove(selectedSymbols);
    }
  };

  const dropOn = (event: React.DragEvent, folderId: string | null) => {
    event.preventDefault();
    event.stopPropagation();
    setDropping(false);
    const folder = readDroppedFolder(event.dataTransfer.getData(FOLDER_MIME));
    if (folder) {
      if (folder.id !== folderId) store().moveFolder(folder.id, folderId);
      return;
    }
    const asset = readDroppedAsset(event.dataTransfer.getData(ASSET_MIME));
    if (!asset) return;
    store().addToWatchlist(asset);
    if (folderId) store().addToFolder(folderId, asset.symbol);
  };

  const openMenu = (event: MouseEvent, items: RowMenuItem[]) => {
    event.preventDefault();
    setMenu({ x: event.clientX, y: event.clientY, items });
  };

  const symbolMenu = (asset: AssetRef, folderId: string | null): RowMenuItem[] => [
    { label: t('explorer.open'), onSelect: () => openAsset(asset) },
    { label: t('explorer.analyze'), onSelect: () => analyzeWithAi([asset]) },
    { label: t('explorer.copySymbol'), onSelect: () => copySymbol(asset.symbol) },
    folderId
      ? { label: t('explorer.removeFromFolder'), onSelect: () => store().removeFromFolder(folderId, asset.symbol) }
      : { label: t('explorer.removeFromWatchlist'), tone: 'danger', onSelect: () => askRemove([asset.symbol]) },
  ];

  const folderTargets = (symbol: string, from: string | null, event: MouseEvent): void => {
    const targets: RowMenuItem[] = folders
      .filter((f) => f.id !== from)
      .map((f) => ({
        label: f.name,
        onSelect: () => {
          store().addToFolder(f.id, symbol);
          if (from) store().removeFromFolder(from, symbol);
        },
      }));
    if (from) targets.push({ label: t('explorer.removeFromFolder'), onSelect: () => store().removeFromFolder(from, symbol) });
    if (targets.length === 0) targets.push({ label: t('explorer.newFolder'), onSelect: () => store().addToFolder(store().createFolder(t('explorer.newFolder')), symbol) });
    openMenu(event, targets);
  };

  const folderMenu = (folder: WatchlistFolder): RowMenuItem[] => [
    { label: t('explorer.renameFolder'), onSelect: () => setRenaming({ id: folder.id, name: folder.name }) },
    { label: t('explorer.deleteFolder'), tone: 'danger', onSelect: () => store().deleteFolder(folder.id) },
  ];

  const startResize = (event: React.PointerEvent) => {
    event.preventDefault();
    const startY = event.clientY;
    const start = height;
    let last = start;
    const move = (e: PointerEvent) => {
      last = clampHeight(start + e.clientY - startY, window.innerHeight);
      setHeight(last);
    };
    const up = () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', up);
      writeString(HEIGHT_KEY, String(last));
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', up);
  };

  return (
    <div
      ref={section}
      data-watchlist-drop
      data-onboarding="watchlist-section"
      data-testid="explorer-watchlist"
      tabIndex={-1}
      onKeyDown={onKeyDown}
      onDragOver={(e) => {
        if (e.dataTransfer.types.includes(ASSET_MIME) || e.dataTransfer.types.includes(FOLDER_MIME)) {
          e.preventDefault();
          setDropping(true);
        }
      }}
      onDragLeave={(e) => {
        if (!section.current?.contains(e.relatedTarget as Node)) setDropping(false);
      }}
      onDrop={(e) => dropOn(e, null)}
      className={`relative flex shrink-0 flex-col border-b border-edge outline-none ${dropping ? 'bg-accent/10 ring-1 ring-inset ring-accent/60' : ''}`}
      style={{ height }}
    >
      <div className="flex h-[28px] shrink-0 items-center gap-1 border-b border-white/[0.04] px-2">
        <WatchlistSwitcher />
        <span className="ml-1 text-[10px] uppercase tracking-wider text-subtle">
          {t('explorer.watchlist')} <span className="font-mono">{items.length}</span>
        </span>
        <span className="flex-1" />
        <IconButton
          label={showPerf ? t('explorer.hidePerf') : t('explorer.showPerf')}
          icon={Table2}
          onClick={() => {
            writeString(PERF_KEY, showPerf ? '0' : '1');
            setShowPerf(!showPerf);
          }}
        />
        <IconButton label={t('explorer.newFolder')} icon={FolderPlus} onClick={() => store().createFolder(t('explorer.newFolder'))} />
      </div>
      {selectedSymbols.length > 1 ? (
        <div data-testid="explorer-selection-bar" className="flex h-[24px] shrink-0 items-center gap-2 bg-accent/10 px-3 text-[11px] text-ink">
          <span className="flex-1">{t('explorer.selected', { count: selectedSymbols.length })}</span>
          <Button variant="link" onClick={() => analyzeWithAi(selectedSymbols.map((s) => bySymbol.get(s)!))}>
            {t('explorer.analyzeSelection')}
          </Button>
          <Button variant="link" onClick={() => askRemove(selectedSymbols)}>
            {t('explorer.removeSelection')}
          </Button>
        </div>
      ) : null}
      {showPerf && items.length >= 2 ? <PerformanceTable items={items} /> : null}
      {rows.length === 0 ? <p className="px-3 py-4 text-center text-[11px] text-muted">{t('explorer.empty')}</p> : null}
      <div role={rows.length === 0 ? undefined : 'list'} className="min-h-0 flex-1 overflow-y-auto">
        {rows.map((row) => {
          const key = keyOf(row);
          if (row.kind === 'folder') {
            const { folder } = row;
            return (
              <div
                key={key}
                role="listitem"
                data-testid="explorer-folder-row"
                draggable
                onDragStart={(e) => {
                  e.dataTransfer.setData(FOLDER_MIME, JSON.stringify({ id: folder.id, assets: folder.items }));
                  e.dataTransfer.effectAllowed = 'move';
                }}
                onDragOver={(e) => e.preventDefault()}
                onDrop={(e) => dropOn(e, folder.id)}
                onContextMenu={(e) => openMenu(e, folderMenu(folder))}
                className="flex h-[28px] items-center gap-1.5 border-b border-white/[0.03] pr-2 text-[11px] text-ink hover:bg-white/[0.04]"
                style={{ paddingLeft: 8 + row.depth * 12 }}
              >
                <Button variant="bare" aria-expanded={folder.expanded} onClick={() => store().toggleFolder(folder.id)} className="flex min-w-0 flex-1 items-center gap-1.5 text-left">
                  {folder.expanded ? <ChevronDown className="h-3 w-3 text-muted" aria-hidden /> : <ChevronRight className="h-3 w-3 text-muted" aria-hidden />}
                  <Folder className="h-3 w-3 text-accent" aria-hidden />
                  {renaming?.id === folder.id ? null : <span className="truncate font-medium">{folder.name}</span>}
                </Button>
                {renaming?.id === folder.id ? (
                  <input
                    aria-label={t('explorer.renameFolder')}
                    autoFocus
                    value={renaming.name}
                    maxLength={60}
                    onChange={(e) => setRenaming({ id: folder.id, name: e.target.value })}
                    onBlur={() => setRenaming(null)}
                    onKeyDown={(e) => {
                      e.stopPropagation();
                      if (e.key === 'Escape') setRenaming(null);
                      if (e.key === 'Enter') {
                        try {
                          store().renameFolder(folder.id, renaming.name);
                        } catch {
                          /* a bad name keeps the old one */
                        }
                        setRenaming(null);
                      }
                    }}
                    className="h-[20px] min-w-0 flex-1 rounded border border-edge bg-canvas px-1 text-[11px] text-ink"
                  />
                ) : null}
                <span className="font-mono text-[10px] text-subtle">{row.count}</span>
              </div>
            );
          }
          const item = bySymbol.get(row.symbol);
          if (!item) return null;
          return (
            <AssetRow
              key={key}
              testId="explorer-watchlist-row"
              asset={item}
              price={item.price}
              changePercent={item.changePercent}
              indent={row.depth}
              selected={selection.keys.has(key)}
              onClick={(e) => {
                section.current?.focus();
                const next = clickRow(selection, order, key, { shift: e.shiftKey, toggle: e.metaKey || e.ctrlKey });
                setSelection(next);
                if (!e.shiftKey && !e.metaKey && !e.ctrlKey) openAsset(item);
              }}
              onContextMenu={(e) => openMenu(e, symbolMenu(item, row.folderId))}
              trailing={
                <span className="flex shrink-0 items-center opacity-0 group-hover:opacity-100 group-focus-within:opacity-100">
                  <IconButton label={row.folderId ? t('explorer.moveOrRemoveFolder') : t('explorer.moveToFolder')} icon={FolderInput} onClick={(e) => folderTargets(item.symbol, row.folderId, e)} />
                  <IconButton label={t('explorer.remove')} icon={X} onClick={() => askRemove([item.symbol])} />
                </span>
              }
            />
          );
        })}
      </div>
      <div
        role="separator"
        aria-orientation="horizontal"
        aria-label={t('explorer.resize')}
        onPointerDown={startResize}
        className="absolute inset-x-0 bottom-0 h-1 cursor-row-resize hover:bg-accent/40"
      />
      {menu ? <RowMenu {...menu} onClose={() => setMenu(null)} /> : null}
      {confirm ? <ConfirmBox question={confirm.question} confirmLabel={confirm.label} onConfirm={confirm.run} onClose={() => setConfirm(null)} /> : null}
    </div>
  );
}
