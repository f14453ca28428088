/** The page's layout store, saved under the dashboard layout key. */
import { DASHBOARD_KEYS } from '../../foundation/storage/keys';
import { readString, removeKey, writeString } from '../../foundation/storage/storage';
import { WIDGET_CATALOGUE, CATALOGUE_IDS } from '../logic/widgetCatalogue';
import { createLayoutStore, type WorkspaceLayoutLink } from './layoutStore';

// The active desk's layout, connected by the page; without one the standalone key is the layout.
let workspaceLink: WorkspaceLayoutLink | undefined;

/** Connects the dashboard to the active desk: its layout is shown and saved while a desk is active. */
export function setDashboardWorkspaceLink(link: WorkspaceLayoutLink | undefined): void {
  workspaceLink = link;
}

export const useDashboardLayout = createLayoutStore({
  workspace: {
    active: () => workspaceLink?.active(),
    save: (layouts) => workspaceLink?.save(layouts),
  },
  persistence: {
    readLayout: () => readString(DASHBOARD_KEYS.dashboardLayout),
    readSource: () => readString(DASHBOARD_KEYS.dashboardLayoutSource),
    writeLayout(json) {
      if (writeString(DASHBOARD_KEYS.dashboardLayout, json)) removeKey(DASHBOARD_KEYS.dashboardLayoutSource);
    },
  },
});

export function readSeenDate(): string | null {
  return readString(DASHBOARD_KEYS.shippedSeenAt);
}

export function writeSeenDate(date: string): void {
  writeString(DASHBOARD_KEYS.shippedSeenAt, date);
}

/** Chooses the layout again, after the active desk or the standalone layout changed. */
export function refreshDashboardLayout(): void {
  useDashboardLayout.getState().choose(WIDGET_CATALOGUE, CATALOGUE_IDS);
}
