/**
 * The dock's content and tab components, one per registered panel kind. Panels whose manifest
 * has no loading label come with the main screen (preloaded with it); every other panel's code
 * loads on first use behind its loading label.
 */
import { Suspense, type ComponentType, type FunctionComponent } from 'react';
import type { IDockviewPanelHeaderProps, IDockviewPanelProps } from 'dockview';
import { lazyWithReload } from '../../foundation/boot/lazyModule';
import { RootErrorBoundary } from '../../foundation/boot/RootErrorBoundary';
import { useTranslation } from '../../foundation/i18n/useTranslation';
import type { PanelManifest } from '../../foundation/panels/manifest';
import type { PanelContentProps, PanelParams } from '../../foundation/panels/panelProps';
import { bundledPanelComponent, panelManifests } from '../../foundation/panels/registry';
import { PanelTab } from '../dock/PanelTab';

function PanelLoading({ labelKey }: { labelKey: string }) {
  const t = useTranslation();
  return (
    <div className="flex h-full items-center justify-center gap-2 bg-canvas text-xs text-muted" data-testid="panel-loading">
      <span className="h-3 w-3 animate-spin rounded-full border border-edge border-t-accent" aria-hidden />
      {t(labelKey)}
    </div>
  );
}

/** The module of a bundled panel when it was preloaded; otherwise it still loads on demand. */
function moduleOf(manifest: PanelManifest): ComponentType<PanelContentProps> {
  if (manifest.loadingKey === null) {
    const bundled = bundledPanelComponent(manifest.component);
    if (bundled) return bundled;
  }
  return lazyWithReload(manifest.load);
}

function contentFor(manifest: PanelManifest): FunctionComponent<IDockviewPanelProps> {
  const { component, loadingKey } = manifest;
  const Module = moduleOf(manifest);
  function PanelContent({ api, params }: IDockviewPanelProps) {
    const body = <Module panelId={api.id} params={(params ?? {}) as PanelParams} />;
    return (
      <div className="h-full overflow-auto bg-canvas" data-panel={api.id}>
        <RootErrorBoundary scope={`panel:${component}`}>
          <Suspense fallback={loadingKey ? <PanelLoading labelKey={loadingKey} /> : null}>{body}</Suspense>
        </RootErrorBoundary>
      </div>
    );
  }
  PanelContent.displayName = `Panel(${component})`;
  return PanelContent;
}

let cache: {
  manifests: readonly PanelManifest[];
  content: Record<string, FunctionComponent<IDockviewPanelProps>>;
  tabs: Record<string, FunctionComponent<IDockviewPanelHeaderProps>>;
} | null = null;

function built() {
  const manifests = panelManifests();
  if (cache?.manifests !== manifests) {
    cache = {
      manifests,
      content: Object.fromEntries(manifests.map((m) => [m.component, contentFor(m)])),
      tabs: Object.fromEntries(manifests.map((m) => [m.tabComponent, PanelTab])),
    };
  }
  return cache;
}

/** The dock's content components, keyed by each kind's component key. */
export function panelComponents(): Record<string, FunctionComponent<IDockviewPanelProps>> {
  return built().content;
}

/** The dock's tab components: every kind uses the one tab header. */
export function tabComponents(): Record<string, FunctionComponent<IDockviewPanelHeaderProps>> {
  return built().tabs;
}
