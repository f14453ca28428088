/**
 * The Dashboard panel. The panel itself is light and comes with the main screen; the grid, its
 * widgets and their data code load as one chunk behind it.
 */
import { lazy, Suspense } from 'react';
import { useTranslation } from '../foundation/i18n/useTranslation';
import type { PanelContentProps } from '../foundation/panels/panelProps';
import { Spinner } from '../ui';

const DashboardView = lazy(() => import('./DashboardView'));

export default function DashboardPanel(_props: PanelContentProps) {
  const t = useTranslation();
  return (
    <Suspense
      fallback={
        <div className="flex h-full items-center justify-center bg-canvas" role="status">
          <Spinner label={t('dashboard.loading')} />
        </div>
      }
    >
      <DashboardView />
    </Suspense>
  );
}
