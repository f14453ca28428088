/** Onboarding's public face: the introduction, the desk step, the tours and their texts. */
export { Introduction } from './ui/Introduction';
export { DeskStep } from './ui/DeskStep';
export { TourLayer } from './ui/TourLayer';
export { useTourStore } from './store/useTourStore';
export { TOURS, findTour, type GuidedTour, type TourStep } from './logic/tours';
export { ONBOARDING_DICTIONARIES } from './i18n';
