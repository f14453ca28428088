/** Mounts the announcement screens, loading their module only when there is something to show. */
import { Suspense } from 'react';
import { lazyWithReload } from '../boot/lazyModule';
import { RootErrorBoundary } from '../boot/RootErrorBoundary';
import { useAnnouncementStore } from './announcementStore';

const AnnouncementScreens = lazyWithReload(() => import('./AnnouncementScreens'));

export function AnnouncementLayer() {
  const visible = useAnnouncementStore((s) => s.forceUpdate !== null || s.announcement !== null);
  if (!visible) return null;
  return (
    <RootErrorBoundary scope="announcements" fallback={() => null}>
      <Suspense fallback={null}>
        <AnnouncementScreens />
      </Suspense>
    </RootErrorBoundary>
  );
}
