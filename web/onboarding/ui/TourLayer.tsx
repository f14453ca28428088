/**
 * The tours' place in the main screen: the overlay of the running tour, and the automatic start
 * of the welcome tour 1.2 s after the main screen first shows.
 */
import { useEffect } from 'react';
import { ONBOARDING_KEYS } from '../../foundation/storage/keys';
import { readString } from '../../foundation/storage/storage';
import { findTour } from '../logic/tours';
import { useTourStore } from '../store/useTourStore';
import { TourOverlay } from './TourOverlay';

export const WELCOME_DELAY_MS = 1200;

function useWelcomeTour(): void {
  useEffect(() => {
    const timer = setTimeout(() => {
      const store = useTourStore.getState();
      if (store.completed.welcome || store.status === 'running') return;
      // The introduction just ran in this window: one welcome is enough.
      if (readString(ONBOARDING_KEYS.introCompleted, 'session') === '1') return;
      // Stored as done before it starts, so quitting half-way never offers it again.
      store.markDone('welcome');
      store.start('welcome');
    }, WELCOME_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);
}

export function TourLayer() {
  useWelcomeTour();
  const status = useTourStore((s) => s.status);
  const tourId = useTourStore((s) => s.currentTourId);
  const step = useTourStore((s) => s.step);
  const tour = tourId ? findTour(tourId) : null;
  if (status !== 'running' || !tour || !tour.steps[step]) return null;
  return <TourOverlay key={`${tour.id}:${step}`} tour={tour} stepIndex={step} />;
}
