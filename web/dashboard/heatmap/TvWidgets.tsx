/** The tabbed widget: the two heatmaps, both kept mounted so switching keeps their state. */
import { lazy, Suspense, useEffect, useRef } from 'react';
import { onPageEvent } from '../../foundation/events/pageEvents';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { Tab, TabList, TabPanel, Tabs } from '../../ui';
import { WidgetErrorBoundary } from '../grid/WidgetErrorBoundary';
import { WidgetLoading } from '../widgets/common';

// Each heatmap's code loads when it is first shown.
const SectorHeatmap = lazy(() => import('./SectorHeatmap').then((m) => ({ default: m.SectorHeatmap })));
const CryptoHeatmap = lazy(() => import('./CryptoHeatmap').then((m) => ({ default: m.CryptoHeatmap })));

export type TvTab = 'heatmap' | 'crypto-heatmap';

export function TvWidgets({ tab, onTab }: { tab: TvTab; onTab: (tab: TvTab) => void }) {
  const t = useTranslation();
  // Mounted from its first showing on, then kept (hidden) so switching keeps its state.
  const cryptoShown = useRef(false);
  if (tab === 'crypto-heatmap') cryptoShown.current = true;
  useEffect(
    () =>
      onPageEvent('vask:focus-widget', (detail) => {
        if (detail?.widget === 'sector-heatmap') onTab('heatmap');
      }),
    [onTab],
  );
  const boundaryTexts = (name: string) => ({ crashed: t('dashboard.crash.title', { name }), retry: t('dashboard.retry'), report: t('dashboard.crash.report') });
  return (
    <Tabs value={tab} onValueChange={(v) => onTab(v as TvTab)} className="flex h-full flex-col overflow-hidden rounded border border-edge bg-panel">
      <TabList aria-label={t('dashboard.widget.tv-widgets')} className="shrink-0 border-b border-edge">
        <Tab value="heatmap" className="text-[11px] font-semibold uppercase tracking-wide">
          {t('dashboard.tv.heatmap')}
        </Tab>
        <Tab value="crypto-heatmap" className="text-[11px] font-semibold uppercase tracking-wide">
          {t('dashboard.tv.cryptoHeatmap')}
        </Tab>
      </TabList>
      <TabPanel value="heatmap" forceMount hidden={tab !== 'heatmap'} className="min-h-0 flex-1">
        <WidgetErrorBoundary name="Sector Heatmap" texts={boundaryTexts('Sector Heatmap')}>
          <Suspense fallback={<WidgetLoading label={t('dashboard.heatmap.loadingSector')} />}>
            <SectorHeatmap />
          </Suspense>
        </WidgetErrorBoundary>
      </TabPanel>
      <TabPanel value="crypto-heatmap" forceMount hidden={tab !== 'crypto-heatmap'} className="min-h-0 flex-1">
        <WidgetErrorBoundary name="Crypto Heatmap" texts={boundaryTexts('Crypto Heatmap')}>
          {tab === 'crypto-heatmap' || cryptoShown.current ? (
            <Suspense fallback={<WidgetLoading label={t('dashboard.heatmap.loadingCrypto')} />}>
              <CryptoHeatmap />
            </Suspense>
          ) : null}
        </WidgetErrorBoundary>
      </TabPanel>
    </Tabs>
  );
}
