/**
 * The dock in the middle of the main screen: dockview configured with the panel kinds, handed to
 * the shell-layout store when ready, with the group limit and asset drag and drop.
 */
import { DockviewReact, themeDark, type DockviewApi, type DockviewReadyEvent } from 'dockview';
import 'dockview/dist/styles/dockview.css';
import { useEffect, useRef } from 'react';
import { parseAssetPanelId } from '../../asset';
import { panelComponents, tabComponents } from '../panels/panelContent';
import { useShellLayoutStore } from '../useShellLayoutStore';
import { assetPayloadText, ASSET_MIME, dropAllowed, parseAssetPayload } from './dropRules';
import { clearCurrentDrag, currentDrag, readDragText, setCurrentDrag } from './dragSlot';
import { createDockviewHandle } from './dockviewHandle';
import { EmptyDock } from './EmptyDock';
import { PanelTab } from './PanelTab';
import { forwardPointerDragToWatchlists } from './watchlistDropBridge';
import './dock.css';

const THEME = { ...themeDark, name: 'vask', className: `${themeDark.className} vask-dock` };

function isAssetDrag(event: DragEvent | PointerEvent): boolean {
  if (event instanceof DragEvent && event.dataTransfer?.types.includes(ASSET_MIME)) return true;
  return currentDrag() !== null;
}

/** Wires the dock's drag and drop; returns the disposer. */
function wireDragAndDrop(api: DockviewApi): () => void {
  const disposables = [
    api.onWillShowOverlay((event) => {
      if (!dropAllowed(event.kind, event.position, api.groups.length)) event.preventDefault();
    }),
    api.onUnhandledDragOverEvent((event) => {
      if (isAssetDrag(event.nativeEvent)) event.accept();
    }),
    api.onDidDrop((event) => {
      const native = event.nativeEvent;
      const text = readDragText(native instanceof DragEvent ? native.dataTransfer : null, ASSET_MIME);
      clearCurrentDrag();
      const asset = parseAssetPayload(text);
      if (asset) useShellLayoutStore.getState().openAssetTab(asset, event.group?.id ?? null);
    }),
    api.onWillDragPanel((event) => {
      const fromId = parseAssetPanelId(event.panel.id);
      if (!fromId) return;
      const params = event.panel.params as { asset?: { name?: unknown } } | undefined;
      const name = typeof params?.asset?.name === 'string' ? params.asset.name : fromId.symbol;
      const text = assetPayloadText({ symbol: fromId.symbol, type: fromId.type, name });
      const native = event.nativeEvent;
      if (native instanceof DragEvent && native.dataTransfer) {
        native.dataTransfer.setData(ASSET_MIME, text);
        native.dataTransfer.effectAllowed = 'copyMove';
      }
      setCurrentDrag(text);
      const root = document.documentElement;
      root.classList.add('dragging');
      const stopBridge = native instanceof DragEvent ? null : forwardPointerDragToWatchlists(text);
      const end = () => {
        root.classList.remove('dragging');
        stopBridge?.();
        window.removeEventListener('dragend', end, true);
        window.removeEventListener('drop', end, true);
        window.removeEventListener('pointerup', end, true);
        window.removeEventListener('pointercancel', end, true);
      };
      window.addEventListener('dragend', end, true);
      window.addEventListener('drop', end, true);
      window.addEventListener('pointerup', end, true);
      window.addEventListener('pointercancel', end, true);
    }),
  ];
  return () => disposables.forEach((d) => d.dispose());
}

export function DockArea() {
  const cleanup = useRef<(() => void) | null>(null);

  useEffect(
    () => () => {
      cleanup.current?.();
      cleanup.current = null;
    },
    [],
  );

  const onReady = (event: DockviewReadyEvent) => {
    cleanup.current?.();
    const handle = createDockviewHandle(event.api);
    const unwire = wireDragAndDrop(event.api);
    const store = useShellLayoutStore.getState();
    // Measured by the workspace benchmark: the restore of the saved layout.
    performance.mark?.('dock-restore-start');
    store.attachDock(handle);
    performance.measure?.('dock-restore', 'dock-restore-start');
    cleanup.current = () => {
      unwire();
      handle.dispose();
      if (useShellLayoutStore.getState().dockApi === handle) useShellLayoutStore.getState().detachDock();
    };
  };

  return (
    <div className="h-full w-full" data-testid="dock">
      <DockviewReact
        components={panelComponents()}
        tabComponents={tabComponents()}
        defaultTabComponent={PanelTab}
        watermarkComponent={EmptyDock}
        onReady={onReady}
        theme={THEME}
        disableFloatingGroups
      />
    </div>
  );
}
