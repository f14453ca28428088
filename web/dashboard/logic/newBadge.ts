/** The "NEW" badge window: shipped after the acknowledged date and at most 14 days ago. */

export const NEW_BADGE_DAYS = 14;
const DAY_MS = 86_400_000;
const DATE_PATTERN = /^\d{4}-\d{2}-\d{2}$/;

function utcMidnight(date: string): number | null {
  if (!DATE_PATTERN.test(date)) return null;
  const at = Date.parse(`${date}T00:00:00Z`);
  return Number.isFinite(at) ? at : null;
}

export function isNewBadgeShown(shippedIn: string | undefined, seenAt: string | null, nowMs: number): boolean {
  if (!shippedIn) return false;
  const shippedAt = utcMidnight(shippedIn);
  if (shippedAt === null) return false;
  if (seenAt !== null && DATE_PATTERN.test(seenAt) && shippedIn <= seenAt) return false;
  const age = nowMs - shippedAt;
  return age >= 0 && age <= NEW_BADGE_DAYS * DAY_MS;
}

/** The seen date after acknowledging `shippedIn`: it only ever moves forward. */
export function acknowledgedDate(shippedIn: string, seenAt: string | null): string {
  if (seenAt !== null && DATE_PATTERN.test(seenAt) && seenAt >= shippedIn) return seenAt;
  return shippedIn;
}
