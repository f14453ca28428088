/** The page's tour store: done flags in local storage ("vask:tour:<id>:v1"), events to analytics. */
import { analytics } from '../../foundation/analytics';
import { KEY_FAMILIES } from '../../foundation/storage/keys';
import { readString, removeKey, writeString } from '../../foundation/storage/storage';
import { TOURS } from '../logic/tours';
import { createTourStore } from './tourStore';

export const tourFlagKey = (id: string) => `${KEY_FAMILIES.tour}${id}:v1`;

export const useTourStore = createTourStore({
  tours: TOURS,
  flags: {
    isDone: (id) => readString(tourFlagKey(id)) === 'done',
    setDone: (id) => {
      writeString(tourFlagKey(id), 'done');
    },
    clear: (id) => removeKey(tourFlagKey(id)),
  },
  track: (event, properties) => analytics.track(event, properties),
});
