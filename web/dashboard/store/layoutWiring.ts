/** The page's layout store, saved under the dashboard layout key. */
import { DASHBOARD_KEYS } from '../../foundation/storage/keys';
import { readString, removeKey, writeString } from '../../foundation/storage/storage';
import { createLayoutStore } from './layoutStore';

export const useDashboardLayout = createLayoutStore({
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
