/**
 * The asset panel as the dock loads it: a small module that shows the loading label while the
 * panel's body (data stores, sections, charts) arrives in its own chunk.
 */
import { Suspense, lazy } from 'react';
import { useTranslation } from '../foundation/i18n/useTranslation';
import type { PanelContentProps } from '../foundation/panels/panelProps';

const AssetPanelContent = lazy(() => import('./AssetView'));

export default function AssetPanel(props: PanelContentProps) {
  const t = useTranslation();
  return (
    <Suspense fallback={<div className="flex h-full items-center justify-center bg-canvas text-xs text-muted">{t('panels.loadingAsset')}</div>}>
      <AssetPanelContent {...props} />
    </Suspense>
  );
}
