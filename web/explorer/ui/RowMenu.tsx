/**
 * The context menu of an Explorer row: placed at the pointer, kept inside the window, closed by a
 * press outside or Escape.
 */
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { Button } from '../../ui';

export interface RowMenuItem {
  label: string;
  onSelect?: () => void;
  disabled?: boolean;
  tone?: 'danger';
}

export function RowMenu({ x, y, items, onClose }: { x: number; y: number; items: RowMenuItem[]; onClose: () => void }) {
  const box = useRef<HTMLDivElement>(null);
  const [at, setAt] = useState({ left: x, top: y });

  useLayoutEffect(() => {
    const rect = box.current?.getBoundingClientRect();
    if (!rect) return;
    setAt({ left: Math.max(4, Math.min(x, window.innerWidth - rect.width - 4)), top: Math.max(4, Math.min(y, window.innerHeight - rect.height - 4)) });
  }, [x, y]);

  useEffect(() => {
    const onDown = (e: PointerEvent) => {
      if (!box.current?.contains(e.target as Node)) onClose();
    };
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape') onClose();
    };
    document.addEventListener('pointerdown', onDown, true);
    document.addEventListener('keydown', onKey, true);
    box.current?.querySelector<HTMLElement>('button:not(:disabled)')?.focus();
    return () => {
      document.removeEventListener('pointerdown', onDown, true);
      document.removeEventListener('keydown', onKey, true);
    };
  }, [onClose]);

  return (
    <div ref={box} role="menu" data-testid="explorer-row-menu" className="fixed z-popover min-w-[170px] rounded-md border border-edge bg-[#141418] py-1 shadow-xl" style={at}>
      {items.map((item) => (
        <Button
          key={item.label}
          variant="bare"
          role="menuitem"
          disabled={item.disabled}
          onClick={() => {
            onClose();
            item.onSelect?.();
          }}
          className={`block w-full px-3 py-1.5 text-left text-xs hover:bg-white/[0.06] focus:bg-white/[0.06] disabled:cursor-default disabled:opacity-50 ${item.tone === 'danger' ? 'text-red-400' : 'text-zinc-300'}`}
        >
          {item.label}
        </Button>
      ))}
    </div>
  );
}
