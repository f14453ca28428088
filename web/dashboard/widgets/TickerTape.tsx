/** The ticker tape: a continuous scroll of indices, crypto, forex, commodities and stocks. */
import { useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Button, cx } from '../../ui';
import { buildTapeItems, tenYearYield, type TapeItem } from '../logic/tickerTape';
import { useDashboardData, useMacroStore } from '../store/wiring';
import { NUM, openAsset } from './common';

const SPEED_PX_PER_S = 50;
const DIRECTION_CLASS = { up: 'text-emerald-400', down: 'text-red-400', flat: 'text-muted', none: 'text-subtle' } as const;

/** Items whose price moved since the last render flash for a second. */
function useFlashes(items: readonly TapeItem[]): ReadonlyMap<string, 'up' | 'down'> {
  const last = useRef(new Map<string, number>());
  const [flashes, setFlashes] = useState<ReadonlyMap<string, 'up' | 'down'>>(new Map());
  useEffect(() => {
    const next = new Map<string, 'up' | 'down'>();
    for (const item of items) {
      const before = last.current.get(item.key);
      if (before !== undefined && before !== item.price) next.set(item.key, item.price > before ? 'up' : 'down');
      last.current.set(item.key, item.price);
    }
    if (next.size === 0) return;
    setFlashes(next);
    const id = setTimeout(() => setFlashes(new Map()), 1_000);
    return () => clearTimeout(id);
  }, [items]);
  return flashes;
}

export function TickerTape() {
  const t = useTranslation();
  const data = useDashboardData((s) => s.data);
  const tenors = useMacroStore((s) => s.data?.yieldCurve.tenors);
  const startMacro = useMacroStore((s) => s.startPolling);
  useEffect(() => startMacro(), [startMacro]);
  const items = useMemo(
    () => (data ? buildTapeItems(data, tenYearYield(tenors, data), (code) => t(`dashboard.tape.${code}`)) : []),
    [data, tenors, t],
  );
  const flashes = useFlashes(items);
  const track = useRef<HTMLDivElement>(null);
  const [duration, setDuration] = useState(60);
  const [paused, setPaused] = useState(false);

  useEffect(() => {
    const width = track.current?.scrollWidth ?? 0;
    if (width > 0) setDuration(Math.max(10, width / 2 / SPEED_PX_PER_S));
  }, [items]);

  // The scroll stops while the tape is off screen or the page is hidden.
  useEffect(() => {
    const node = track.current;
    if (!node) return;
    let onScreen = true;
    const update = () => setPaused(!onScreen || document.visibilityState === 'hidden');
    const observer = typeof IntersectionObserver === 'undefined' ? null : new IntersectionObserver(([entry]) => {
      onScreen = entry?.isIntersecting ?? true;
      update();
    });
    observer?.observe(node);
    document.addEventListener('visibilitychange', update);
    return () => {
      observer?.disconnect();
      document.removeEventListener('visibilitychange', update);
    };
  }, []);

  if (items.length === 0) return <div className="h-6 shrink-0 border-b border-edge bg-canvas" />;
  const row = (copy: number) =>
    items.map((item) => {
      const flash = flashes.get(item.key);
      const content = (
        <>
          <span className="font-semibold text-zinc-300">{item.label}</span>
          <span className={cx(NUM, 'text-ink')}>{item.value}</span>
          <span className={cx(NUM, DIRECTION_CLASS[item.direction])}>{item.change}</span>
        </>
      );
      const className = cx('flex shrink-0 items-center gap-1.5 px-3 transition-colors duration-700', flash === 'up' && 'bg-emerald-500/25', flash === 'down' && 'bg-red-500/25');
      return item.asset && copy === 0 ? (
        <Button key={`${copy}-${item.key}`} variant="bare" className={cx(className, 'hover:bg-white/[0.05]')} onClick={() => openAsset(item.asset!)}>
          {content}
        </Button>
      ) : (
        <span key={`${copy}-${item.key}`} className={className} aria-hidden={copy > 0 || undefined}>
          {content}
        </span>
      );
    });
  return (
    <div className="relative h-6 shrink-0 overflow-hidden border-b border-edge bg-canvas text-[11px]" data-testid="ticker-tape">
      <div ref={track} className="vask-tape flex h-full w-max items-center" style={{ animationDuration: `${duration}s`, animationPlayState: paused ? 'paused' : 'running' }}>
        {row(0)}
        {row(1)}
      </div>
    </div>
  );
}
