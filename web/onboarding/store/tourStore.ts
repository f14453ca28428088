/**
 * The tour store: which guided tour runs and at which step, and which tours are done. A tour is
 * stored as done when it finishes or is skipped; Settings can reset it to replay it.
 */
import { create, type StoreApi, type UseBoundStore } from 'zustand';
import type { AdvanceVia, GuidedTour } from '../logic/tours';

export interface TourState {
  status: 'idle' | 'running';
  currentTourId: string | null;
  step: number;
  completed: Record<string, boolean>;
  /** Ignored for an unknown tour or one without steps. */
  start: (id: string) => void;
  next: (method: AdvanceVia) => void;
  skip: (method: 'esc' | 'click') => void;
  /** Marks a tour done without running it (the automatic welcome tour does so before it starts). */
  markDone: (id: string) => void;
  resetTour: (id: string) => void;
  resetAll: () => void;
}

export interface TourStoreDeps {
  tours: readonly GuidedTour[];
  /** The stored "done" flag of one tour. */
  flags: { isDone: (id: string) => boolean; setDone: (id: string) => void; clear: (id: string) => void };
  track: (event: string, properties: Record<string, unknown>) => void;
}

export function createTourStore(deps: TourStoreDeps): UseBoundStore<StoreApi<TourState>> {
  const readCompleted = () => Object.fromEntries(deps.tours.map((tour) => [tour.id, deps.flags.isDone(tour.id)]));
  const tourOf = (id: string | null) => deps.tours.find((tour) => tour.id === id) ?? null;

  return create<TourState>((set, get) => {
    const finish = (id: string) => {
      deps.flags.setDone(id);
      set({ status: 'idle', currentTourId: null, step: 0, completed: { ...get().completed, [id]: true } });
    };

    return {
      status: 'idle',
      currentTourId: null,
      step: 0,
      completed: readCompleted(),

      start: (id) => {
        const tour = tourOf(id);
        if (!tour || tour.steps.length === 0) return;
        set({ status: 'running', currentTourId: id, step: 0 });
        deps.track('tour_started', { tourId: id });
        deps.track('tour_step_shown', { tourId: id, step: 0 });
      },

      next: (method) => {
        const { status, currentTourId, step } = get();
        const tour = tourOf(currentTourId);
        if (status !== 'running' || !tour) return;
        deps.track('tour_step_advanced', { tourId: tour.id, step, method });
        if (step + 1 >= tour.steps.length) {
          finish(tour.id);
          deps.track('tour_completed', { tourId: tour.id });
          return;
        }
        set({ step: step + 1 });
        deps.track('tour_step_shown', { tourId: tour.id, step: step + 1 });
      },

      skip: (method) => {
        const { status, currentTourId, step } = get();
        if (status !== 'running' || currentTourId === null) return;
        finish(currentTourId);
        deps.track('tour_skipped', { tourId: currentTourId, step, method });
      },

      markDone: (id) => {
        if (!tourOf(id)) return;
        deps.flags.setDone(id);
        set({ completed: { ...get().completed, [id]: true } });
      },

      resetTour: (id) => {
        deps.flags.clear(id);
        set({ completed: { ...get().completed, [id]: false } });
      },

      resetAll: () => {
        for (const tour of deps.tours) deps.flags.clear(tour.id);
        set({ completed: readCompleted() });
      },
    };
  });
}
