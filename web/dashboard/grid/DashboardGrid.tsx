/** The widget grid: react-grid-layout with breakpoints by container width and our compaction. */
import 'react-grid-layout/css/styles.css';
import { useMemo, type ReactNode } from 'react';
import { Responsive, useContainerWidth, type Compactor, type Layout } from 'react-grid-layout';
import { compactLayout } from '../logic/compaction';
import { GRID_BREAKPOINTS, GRID_COLUMNS, GRID_MARGIN, GRID_PADDING, GRID_ROW_HEIGHT, type Breakpoint, type DashboardLayouts, type LayoutItem } from '../logic/layoutTypes';
import { DRAG_HANDLE_CLASS } from './WidgetFrame';

/**
 * Items are free while dragged (the grid pushes nothing along the way, which would leave every
 * item it passed pushed down for good); the layout store compacts the dropped layout with the
 * one rule, so a drop that lands on other widgets moves them down just once.
 */
const downOnlyCompactor: Compactor = {
  type: null,
  allowOverlap: true,
  compact: (layout) => compactLayout(layout as readonly LayoutItem[]) as unknown as Layout,
};

/** The breakpoint a container width falls in (the grid picks the same). */
export function breakpointForWidth(width: number): Breakpoint {
  if (width >= GRID_BREAKPOINTS.lg) return 'lg';
  if (width >= GRID_BREAKPOINTS.md) return 'md';
  return 'sm';
}

export interface GridWidget {
  id: string;
  node: ReactNode;
}

export function DashboardGrid({
  layouts,
  widgets,
  locked,
  onChange,
}: {
  layouts: DashboardLayouts;
  widgets: readonly GridWidget[];
  locked: boolean;
  onChange: (breakpoint: Breakpoint, items: LayoutItem[]) => void;
}) {
  const { width, containerRef, mounted } = useContainerWidth({ measureBeforeMount: true });
  const breakpoint = breakpointForWidth(width);
  const gridLayouts = useMemo(() => ({ lg: layouts.lg, md: layouts.md, sm: layouts.sm }), [layouts]);

  return (
    <div ref={containerRef} className="dashboard-grid min-w-0">
      {mounted && (
        <Responsive
          width={width}
          breakpoints={GRID_BREAKPOINTS}
          cols={GRID_COLUMNS}
          layouts={gridLayouts}
          rowHeight={GRID_ROW_HEIGHT}
          margin={GRID_MARGIN}
          containerPadding={GRID_PADDING}
          compactor={downOnlyCompactor}
          dragConfig={{ enabled: !locked, handle: `.${DRAG_HANDLE_CLASS}`, cancel: 'button,a,input,select,[role="menu"]' }}
          resizeConfig={{ enabled: !locked, handles: ['se'] }}
          onLayoutChange={(layout) => onChange(breakpoint, [...(layout as readonly LayoutItem[])])}
        >
          {widgets.map((widget) => (
            <div key={widget.id} data-grid-id={widget.id}>
              {widget.node}
            </div>
          ))}
        </Responsive>
      )}
    </div>
  );
}
