/** Small pure choices of the stock sections: dividend frequency names and periodic reports. */
import type { Dividend, Filing } from './stockReaders';

export type FrequencyName = { key: 'annual' | 'semiAnnual' | 'quarterly' | 'monthly' } | { key: 'perYear'; count: number } | null;

export function frequencyName(frequency: number | undefined): FrequencyName {
  switch (frequency) {
    case undefined:
      return null;
    case 1:
      return { key: 'annual' };
    case 2:
      return { key: 'semiAnnual' };
    case 4:
      return { key: 'quarterly' };
    case 12:
      return { key: 'monthly' };
    default:
      return { key: 'perYear', count: frequency };
  }
}

/** The latest six dividends by ex-date. */
export function latestDividends(dividends: readonly Dividend[], shown = 6): Dividend[] {
  return [...dividends].sort((a, b) => (a.exDate < b.exDate ? 1 : a.exDate > b.exDate ? -1 : 0)).slice(0, shown);
}

const PERIODIC = /^(10-K|10-Q|20-F|40-F)(\/A)?$/;

/** Annual and quarterly reports (and their amendments) among the filings, newest first as listed. */
export function periodicReports(filings: readonly Filing[], shown = 4): Filing[] {
  return filings.filter((f) => PERIODIC.test(f.form.trim().toUpperCase())).slice(0, shown);
}
