/** Texts of the company dossier that do not depend on the interface language. */
import { isIsoDate, type ReportedPeriod } from './reportedPeriods';

/** "2026-03-04 15:16:17 UTC" for an ISO time with a zone, else null. */
export function cacheTimeText(cachedAt: string | undefined): string | null {
  if (!cachedAt || !/^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(:\d{2}(\.\d+)?)?(Z|[+-]\d{2}:?\d{2})$/i.test(cachedAt)) return null;
  const time = new Date(cachedAt);
  if (!isIsoDate(cachedAt.slice(0, 10)) || Number.isNaN(time.getTime())) return null;
  const iso = time.toISOString();
  return `${iso.slice(0, 10)} ${iso.slice(11, 19)} UTC`;
}

/** A period selector option: period, "ends" and the end date when it differs, "FY" and the year. */
export function periodOption(p: ReportedPeriod): string {
  const parts = [p.period];
  if (p.endDate && p.endDate !== p.period) parts.push(`ends ${p.endDate}`);
  if (p.fiscalYear) parts.push(`FY ${p.fiscalYear}`);
  return parts.join(' · ');
}
