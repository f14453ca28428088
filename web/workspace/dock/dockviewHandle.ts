/**
 * The dock contract over dockview's API: the only module that knows dockview's vocabulary besides
 * the React component that hosts it.
 */
import type { DockviewApi, SerializedDockview } from 'dockview';
import type { PanelParams } from '../panelRegistry';
import type { DockEvent, DockHandle } from './dockHandle';

export function createDockviewHandle(api: DockviewApi): DockHandle & { dispose: () => void } {
  let minimumWidth: number | null = null;

  const applyMinimum = () => {
    if (minimumWidth === null) return;
    for (const group of api.groups) group.api.setConstraints({ minimumWidth });
  };
  const groupAdded = api.onDidAddGroup((group) => {
    if (minimumWidth !== null) group.api.setConstraints({ minimumWidth });
  });

  return {
    panels: () =>
      api.panels.map((panel) => ({
        id: panel.id,
        title: panel.title,
        params: panel.params as PanelParams | undefined,
        groupId: panel.group.id,
      })),
    hasPanel: (id) => api.getPanel(id) !== undefined,
    panelInstance: (id) => api.getPanel(id) ?? null,
    groupIds: () => api.groups.map((g) => g.id),
    activePanelId: () => api.activePanel?.id ?? null,
    activeGroupId: () => api.activeGroup?.id ?? null,
    addPanel: (descriptor, options = {}) => {
      const group = options.groupId ? api.getGroup(options.groupId) : undefined;
      api.addPanel({
        id: descriptor.id,
        component: descriptor.component,
        tabComponent: descriptor.tabComponent,
        title: descriptor.title,
        params: descriptor.params,
        ...(group ? { position: { referenceGroup: group.id } } : {}),
      });
    },
    removePanel: (id) => {
      const panel = api.getPanel(id);
      if (panel) api.removePanel(panel);
    },
    activatePanel: (id) => api.getPanel(id)?.api.setActive(),
    updateParams: (id, params) => api.getPanel(id)?.api.updateParameters(params),
    setMinimumPanelWidth: (px) => {
      minimumWidth = px;
      applyMinimum();
    },
    serialize: () => api.toJSON(),
    deserialize: (tree) => {
      if (typeof tree !== 'object' || tree === null || Array.isArray(tree)) throw new Error('not a dock layout');
      // This window never pops groups out; a tree asking for new windows is not one of ours.
      const { popoutGroups: _ignored, ...layout } = tree as SerializedDockview;
      api.fromJSON(layout as SerializedDockview);
    },
    clear: () => api.clear(),
    subscribe: (listener: (event: DockEvent) => void) => {
      const subscriptions = [
        api.onDidAddPanel((p) => listener({ type: 'panel-add', panelId: p.id })),
        api.onDidRemovePanel((p) => listener({ type: 'panel-remove', panelId: p.id })),
        api.onDidMovePanel((e) => listener({ type: 'panel-move', panelId: e.panel.id })),
        api.onDidAddGroup(() => listener({ type: 'group-add' })),
        api.onDidLayoutChange(() => listener({ type: 'layout' })),
        api.onDidActivePanelChange((p) => listener({ type: 'active-panel', panelId: p?.id ?? null })),
      ];
      return () => subscriptions.forEach((s) => s.dispose());
    },
    dispose: () => groupAdded.dispose(),
  };
}
