/** The page's pin store, saved under the dashboard pins key and tied to the active desk. */
import { registerSessionEffects } from '../../foundation/session/sessionEffects';
import { DASHBOARD_KEYS } from '../../foundation/storage/keys';
import { readString, writeString } from '../../foundation/storage/storage';
import { activeDeskPinIds, addPinToActiveDesk, setLayoutPinsSource } from './layoutWiring';
import { createPinsStore } from './pinsStore';

export const usePinsStore = createPinsStore({
  storage: {
    read: () => readString(DASHBOARD_KEYS.dashboardPins),
    write(json) {
      if (!writeString(DASHBOARD_KEYS.dashboardPins, json)) throw new Error('storage refused the pins');
    },
  },
  now: () => Date.now(),
  desk: { pinIds: activeDeskPinIds, addPinId: addPinToActiveDesk },
});

setLayoutPinsSource(() => usePinsStore.getState().pins);

registerSessionEffects({
  sessionApplied: () => usePinsStore.getState().reload(),
  signedOut: () => usePinsStore.getState().forget(),
});
