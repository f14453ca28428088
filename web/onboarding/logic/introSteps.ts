/** The two introduction screens before sign-in, and the reading of the stored screen index. */

export const INTRO_SCREENS = ['welcome', 'proof'] as const;
export type IntroScreen = (typeof INTRO_SCREENS)[number];

/** The stored index as a screen position; anything out of range reads as the first screen. */
export function readIntroStep(raw: string | null): number {
  if (raw === null || !/^\d+$/.test(raw)) return 0;
  const step = Number(raw);
  return step < INTRO_SCREENS.length ? step : 0;
}
