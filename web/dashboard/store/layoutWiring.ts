/** The page's layout store, saved under the dashboard layout key. */
import { DASHBOARD_KEYS } from '../../foundation/storage/keys';
import { readString, removeKey, writeString } from '../../foundation/storage/storage';
import { pinPlacements, shownPins, type Pin } from '../logic/pins';
import type { WidgetPlacement } from '../logic/layoutTypes';
import { WIDGET_CATALOGUE, CATALOGUE_IDS } from '../logic/widgetCatalogue';
import { createLayoutStore, type WorkspaceLayoutLink } from './layoutStore';

/** The active desk as the dashboard sees it: its layout, and its pin list when it keeps one. */
export interface DashboardDeskLink extends WorkspaceLayoutLink {
  active(): { layout: unknown; pinnedWidgetIds?: readonly string[] } | undefined;
  addPinId(id: string): void;
}

// The active desk, connected by the page; without one the standalone key is the layout.
let workspaceLink: DashboardDeskLink | undefined;

/** Connects the dashboard to the active desk: its layout and pins are shown and saved while a desk is active. */
export function setDashboardWorkspaceLink(link: DashboardDeskLink | undefined): void {
  workspaceLink = link;
}

export function activeDeskPinIds(): readonly string[] | undefined {
  const ids = workspaceLink?.active()?.pinnedWidgetIds;
  return Array.isArray(ids) ? ids : undefined;
}

export function addPinToActiveDesk(id: string): void {
  workspaceLink?.addPinId(id);
}

/** The pins the dashboard shows now. */
export function visiblePins(pins: readonly Pin[]): Pin[] {
  return shownPins(pins, activeDeskPinIds());
}

/** The catalogue widgets and the shown pins, in grid order. */
export function dashboardPlacements(pins: readonly Pin[]): WidgetPlacement[] {
  return [...WIDGET_CATALOGUE, ...pinPlacements(visiblePins(pins))];
}

// The pins the next layout choice places; set by the pins wiring so a desk switch keeps them.
let currentPins: () => readonly Pin[] = () => [];
export function setLayoutPinsSource(source: () => readonly Pin[]): void {
  currentPins = source;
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
  useDashboardLayout.getState().choose(dashboardPlacements(currentPins()), CATALOGUE_IDS);
}
