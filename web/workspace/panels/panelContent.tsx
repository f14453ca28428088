/**
 * The dock's content components, one per panel kind. The dashboard is bundled with the main
 * screen; every other panel's code loads on first use behind its loading label.
 */
import { Suspense, type ComponentType, type FunctionComponent } from 'react';
import type { IDockviewPanelProps } from 'dockview';
import { lazyWithReload } from '../../foundation/boot/lazyModule';
import { RootErrorBoundary } from '../../foundation/boot/RootErrorBoundary';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import { PANEL_KINDS_BY_COMPONENT, type PanelParams } from '../panelRegistry';
import DashboardPanel from './DashboardPanel';
import type { PanelContentProps } from './panelProps';

const MODULES: Readonly<Record<string, ComponentType<PanelContentProps>>> = {
  dashboard: DashboardPanel,
  settings: lazyWithReload(() => import('./SettingsPanel')),
  status: lazyWithReload(() => import('./StatusPanel')),
  portfolio: lazyWithReload(() => import('./PortfolioPanel')),
  botPortfolio: lazyWithReload(() => import('./BotPortfolioPanel')),
  earningsCalendar: lazyWithReload(() => import('./EarningsCalendarPanel')),
  research: lazyWithReload(() => import('./ResearchPanel')),
  asset: lazyWithReload(() => import('./AssetPanel')),
};

function PanelLoading({ labelKey }: { labelKey: string }) {
  const t = useTranslation();
  return (
    <div className="flex h-full items-center justify-center gap-2 bg-canvas text-xs text-muted" data-testid="panel-loading">
      <span className="h-3 w-3 animate-spin rounded-full border border-edge border-t-accent" aria-hidden />
      {t(labelKey)}
    </div>
  );
}

function contentFor(component: string): FunctionComponent<IDockviewPanelProps> {
  const Module = MODULES[component]!;
  const loadingKey = PANEL_KINDS_BY_COMPONENT.get(component)?.loadingKey ?? null;
  function PanelContent({ api, params }: IDockviewPanelProps) {
    const body = <Module panelId={api.id} params={(params ?? {}) as PanelParams} />;
    return (
      <div className="h-full overflow-auto bg-canvas" data-panel={api.id}>
        <RootErrorBoundary scope={`panel:${component}`}>
          {loadingKey ? <Suspense fallback={<PanelLoading labelKey={loadingKey} />}>{body}</Suspense> : body}
        </RootErrorBoundary>
      </div>
    );
  }
  PanelContent.displayName = `Panel(${component})`;
  return PanelContent;
}

export const PANEL_COMPONENTS: Record<string, FunctionComponent<IDockviewPanelProps>> = Object.fromEntries(
  Object.keys(MODULES).map((component) => [component, contentFor(component)]),
);
