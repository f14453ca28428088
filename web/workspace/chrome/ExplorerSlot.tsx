/** The Explorer column: its frame here, its content loaded on first display (a skeleton meanwhile). */
import { Suspense } from 'react';
import { loadExplorerColumn } from '../../explorer';
import { lazyWithReload } from '../../foundation/boot/lazyModule';
import { RootErrorBoundary } from '../../foundation/boot/RootErrorBoundary';
import { COLUMN_LIMITS } from '../layout/columns';
import { useShellLayoutStore } from '../useShellLayoutStore';
import { ColumnFrame } from './ColumnFrame';

const ExplorerColumn = lazyWithReload<object>(loadExplorerColumn);

function ExplorerSkeleton() {
  return (
    <div data-testid="explorer-skeleton" aria-busy className="flex flex-1 flex-col gap-2 p-3">
      <div className="h-[18px] w-1/3 animate-pulse rounded bg-white/[0.05]" />
      {[0, 1, 2, 3, 4, 5].map((i) => (
        <div key={i} className="h-[22px] animate-pulse rounded bg-white/[0.04]" />
      ))}
    </div>
  );
}

export function ExplorerSlot() {
  const width = useShellLayoutStore((s) => s.sidebarWidth);
  const { min, max } = COLUMN_LIMITS.sidebar;
  return (
    <ColumnFrame width={width} min={min} max={max} testId="explorer-column" className="border-r border-edge">
      <RootErrorBoundary scope="explorer">
        <Suspense fallback={<ExplorerSkeleton />}>
          <ExplorerColumn />
        </Suspense>
      </RootErrorBoundary>
    </ColumnFrame>
  );
}
