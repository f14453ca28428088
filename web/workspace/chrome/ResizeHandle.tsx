/** The drag handle between a side column and the dock. */
import { useRef, type PointerEvent } from 'react';
import { draggedWidth, type ColumnId } from '../layout/columns';
import { useShellLayoutStore } from '../useShellLayoutStore';
import { REPAINT_EVENT } from './useForcedRepaint';

const WIDTH_OF = { sidebar: 'sidebarWidth', chat: 'chatWidth', activityRail: 'activityRailWidth' } as const;
const SETTER_OF = { sidebar: 'setSidebarWidth', chat: 'setChatWidth', activityRail: 'setActivityRailWidth' } as const;

export function ResizeHandle({ column, label }: { column: ColumnId; label: string }) {
  const drag = useRef<{ startX: number; startWidth: number } | null>(null);

  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    if (event.button !== 0) return;
    event.preventDefault();
    event.currentTarget.setPointerCapture(event.pointerId);
    drag.current = { startX: event.clientX, startWidth: useShellLayoutStore.getState()[WIDTH_OF[column]] };
    document.documentElement.classList.add('vask-col-resizing');
  };

  const onPointerMove = (event: PointerEvent<HTMLDivElement>) => {
    const start = drag.current;
    if (!start) return;
    const store = useShellLayoutStore.getState();
    store[SETTER_OF[column]](draggedWidth(column, start.startWidth, event.clientX - start.startX));
    store.applyMinimumPanelWidth();
  };

  const onPointerUp = (event: PointerEvent<HTMLDivElement>) => {
    if (!drag.current) return;
    drag.current = null;
    if (event.currentTarget.hasPointerCapture(event.pointerId)) event.currentTarget.releasePointerCapture(event.pointerId);
    document.documentElement.classList.remove('vask-col-resizing');
    window.dispatchEvent(new CustomEvent(REPAINT_EVENT));
  };

  return (
    <div
      role="separator"
      aria-orientation="vertical"
      aria-label={label}
      data-resize={column}
      className="group relative z-raised w-1 shrink-0 cursor-col-resize touch-none bg-edge/60 transition-colors hover:bg-accent/60"
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerUp}
      onPointerCancel={onPointerUp}
    >
      <div className="absolute inset-y-0 -left-1 -right-1" />
    </div>
  );
}
