/** Saving the dock after a change: its own tree, the open-tab list and the active panel id. */
import { DOCK_KEYS } from '../../foundation/storage/keys';
import type { DockHandle, DockPanelSnapshot } from '../dock/dockHandle';
import { panelKindOf, type PanelDescriptor } from '../panelRegistry';
import type { LayoutStorage } from './layoutStorage';

export type LayoutSaveIssue = 'kept' | 'failed' | null;

/** One descriptor per panel of a registered kind, in the dock's order. */
export function buildOpenTabs(panels: readonly DockPanelSnapshot[]): PanelDescriptor[] {
  const list: PanelDescriptor[] = [];
  for (const panel of panels) {
    const kind = panelKindOf(panel.id);
    if (!kind) continue;
    list.push({
      id: panel.id,
      component: kind.component,
      tabComponent: kind.tabComponent,
      title: panel.title || panel.id,
      params: panel.params ?? {},
    });
  }
  return list;
}

/**
 * Writes the three keys in order; a failing write does not stop the later ones.
 * Returns true when every write succeeded.
 */
export function saveLayout(dock: DockHandle, storage: LayoutStorage): boolean {
  const writes: Array<[string, () => string]> = [
    [DOCK_KEYS.dockLayout, () => JSON.stringify(dock.serialize())],
    [DOCK_KEYS.openTabs, () => JSON.stringify(buildOpenTabs(dock.panels()))],
    [DOCK_KEYS.activeTab, () => dock.activePanelId() ?? ''],
  ];
  let ok = true;
  for (const [key, value] of writes) {
    try {
      storage.write(key, value());
    } catch {
      ok = false;
    }
  }
  return ok;
}

/** The issue after a save: "failed" on a failure, cleared by the next full success. */
export function issueAfterSave(current: LayoutSaveIssue, ok: boolean): LayoutSaveIssue {
  if (!ok) return 'failed';
  return current === 'failed' ? null : current;
}
