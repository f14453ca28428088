/** Tiles of a heatmap laid out by the squarified treemap, recomputed when tiles or size change. */
import { useEffect, useMemo, useRef, useState } from 'react';
import { cx } from '../../ui';
import { changeColor, displaySymbol, formatChangePct, formatHeatPrice, formatVolume, tileText, tileTextColor } from '../logic/heatColors';
import { squarifyTreemap, tileWeight } from '../logic/treemap';
import type { HeatmapTile } from '../readers/heatmap';
import { openAsset } from '../widgets/common';

function useSize() {
  const ref = useRef<HTMLDivElement>(null);
  const [size, setSize] = useState({ w: 0, h: 0 });
  useEffect(() => {
    const node = ref.current;
    if (!node) return;
    const measure = () => setSize({ w: node.clientWidth, h: node.clientHeight });
    measure();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    observer.observe(node);
    return () => observer.disconnect();
  }, []);
  return { ref, size };
}

export function Treemap({ tiles, testId }: { tiles: readonly HeatmapTile[]; testId: string }) {
  const { ref, size } = useSize();
  const [hover, setHover] = useState<string | null>(null);
  const bySymbol = useMemo(() => new Map(tiles.map((t) => [t.symbol, t])), [tiles]);
  const rects = useMemo(() => squarifyTreemap(tiles.map((t) => ({ id: t.symbol, value: tileWeight(t) })), size.w, size.h), [tiles, size.w, size.h]);
  const hovered = hover ? bySymbol.get(hover) : undefined;
  const hoveredRect = hover ? rects.find((r) => r.id === hover) : undefined;

  return (
    <div ref={ref} className="relative h-full w-full overflow-hidden" data-testid={testId}>
      {rects.map((rect) => {
        const tile = bySymbol.get(rect.id)!;
        const bg = changeColor(tile.changePct);
        const { text, compact } = tileText(rect.w, rect.h);
        const change = formatChangePct(tile.changePct);
        const price = formatHeatPrice(tile.price);
        return (
          <div
            key={tile.symbol}
            role="button"
            tabIndex={0}
            data-symbol={tile.symbol}
            title={`${tile.name} (${tile.symbol}) · ${price} · ${change}`}
            aria-label={`${tile.name} (${tile.symbol}) · ${price} · ${change}`}
            onClick={() => openAsset({ symbol: tile.symbol, type: tile.assetType, name: tile.name })}
            onKeyDown={(e) => {
              if (e.key === 'Enter' || e.key === ' ') {
                e.preventDefault();
                openAsset({ symbol: tile.symbol, type: tile.assetType, name: tile.name });
              }
            }}
            onMouseEnter={() => setHover(tile.symbol)}
            onMouseLeave={() => setHover((h) => (h === tile.symbol ? null : h))}
            className={cx('absolute flex cursor-pointer flex-col items-center justify-center overflow-hidden border border-black/15 font-mono tabular-nums leading-tight hover:brightness-110 focus-visible:z-raised', compact ? 'p-0.5 text-[9px]' : 'p-1 text-[11px]')}
            style={{ left: rect.x, top: rect.y, width: rect.w, height: rect.h, background: bg, color: tileTextColor(bg) }}
          >
            {text !== 'none' && <span className="max-w-full truncate font-bold">{displaySymbol(tile.symbol)}</span>}
            {text === 'symbol-change' && <span className="max-w-full truncate opacity-90">{change}</span>}
          </div>
        );
      })}
      {hovered && hoveredRect && (
        <div
          className="pointer-events-none absolute z-raised w-44 rounded border border-edge bg-panel/95 px-2 py-1 text-[11px] shadow-xl"
          style={{ left: Math.min(Math.max(0, hoveredRect.x), Math.max(0, size.w - 176)), top: Math.max(0, hoveredRect.y - 60) }}
          aria-hidden
        >
          <p className="truncate font-bold text-ink">{hovered.name}</p>
          <p className="font-mono text-muted">
            {hovered.symbol} · {formatHeatPrice(hovered.price)}
          </p>
          <p className={cx('font-mono', hovered.changePct > 0 ? 'text-emerald-400' : hovered.changePct < 0 ? 'text-red-400' : 'text-muted')}>{formatChangePct(hovered.changePct)}</p>
          {hovered.volume !== null && hovered.volume > 0 && <p className="font-mono text-subtle">Vol {formatVolume(hovered.volume)}</p>}
        </div>
      )}
    </div>
  );
}
