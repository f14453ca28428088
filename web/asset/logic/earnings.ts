/**
 * The earnings reply read as a view. Rows with income-statement evidence carry their period end,
 * basis and currency; any other row is legacy: its date's meaning is unknown and zeros mean
 * "not reported".
 */
import { asArray, asRecord, num, text } from './readValues';
import { isIsoDate } from './reportedPeriods';

export interface EarningsRow {
  legacy: boolean;
  date?: string;
  fiscalPeriod?: string;
  fiscalYear?: string;
  eps?: number;
  epsBasis?: string;
  revenue?: number;
  currency?: string;
  estimateWithheld: boolean;
}

export interface UpcomingEarnings {
  legacy: boolean;
  date?: string;
  time?: string;
  fiscalPeriod?: string;
  fiscalYear?: string;
  epsEstimate?: number;
  revenueEstimate?: number;
}

export interface EarningsView {
  /** Newest first. */
  rows: EarningsRow[];
  upcoming: UpcomingEarnings | null;
  /** The one currency every row states, if they all state the same. */
  currency?: string;
  mixedCurrency: boolean;
  legacy: boolean;
  estimateWithheld: boolean;
}

const code = (v: unknown) => (typeof v === 'string' && /^[A-Z]{3}$/.test(v) ? v : undefined);
const label = (v: unknown) => text(typeof v === 'number' && Number.isFinite(v) ? String(v) : v, 40);
const status = (e: Record<string, unknown>, key: string) => asRecord(e[key])?.status;
const nonZero = (v: unknown) => {
  const n = num(v);
  return n === undefined || n === 0 ? undefined : n;
};

function readRow(item: unknown): EarningsRow | null {
  const r = asRecord(item);
  if (!r) return null;
  const e = asRecord(r.evidence);
  if (e && e.version === 1 && e.source === 'income_statement') {
    const row: EarningsRow = { legacy: false, estimateWithheld: status(e, 'epsEstimate') === 'withheld_not_comparable' };
    const date = text(e.periodEnd, 40);
    if (date) row.date = date;
    const fiscalPeriod = label(e.fiscalPeriod);
    const fiscalYear = label(e.fiscalYear);
    if (fiscalPeriod) row.fiscalPeriod = fiscalPeriod;
    if (fiscalYear) row.fiscalYear = fiscalYear;
    const eps = num(r.epsActual);
    if (status(e, 'epsActual') === 'available' && eps !== undefined) {
      row.eps = eps;
      const basis = text(asRecord(e.epsActual)?.basis, 20);
      if (basis === 'basic' || basis === 'diluted') row.epsBasis = basis;
    }
    const revenue = num(r.revenueActual);
    if (status(e, 'revenueActual') === 'available' && revenue !== undefined) row.revenue = revenue;
    const currency = code(e.currency);
    if (currency) row.currency = currency;
    return row;
  }
  const row: EarningsRow = { legacy: true, estimateWithheld: false };
  const date = text(r.date, 40);
  const fiscalPeriod = label(r.fiscalPeriod);
  const fiscalYear = label(r.fiscalYear);
  const eps = nonZero(r.epsActual);
  const revenue = nonZero(r.revenueActual);
  if (date) row.date = date;
  if (fiscalPeriod) row.fiscalPeriod = fiscalPeriod;
  if (fiscalYear) row.fiscalYear = fiscalYear;
  if (eps !== undefined) row.eps = eps;
  if (revenue !== undefined) row.revenue = revenue;
  return row;
}

function readUpcoming(value: unknown): UpcomingEarnings | null {
  const r = asRecord(value);
  if (!r) return null;
  const e = asRecord(r.evidence);
  const evidenced = !!e && e.version === 1 && e.source === 'earnings_calendar';
  const out: UpcomingEarnings = { legacy: !evidenced };
  const date = text(evidenced ? e.scheduledReportDate : r.date, 40);
  const time = text(r.time, 20);
  const fiscalPeriod = label(evidenced ? e.fiscalPeriod : r.fiscalPeriod) ?? label(r.fiscalPeriod);
  const fiscalYear = label(evidenced ? e.fiscalYear : r.fiscalYear) ?? label(r.fiscalYear);
  const eps = evidenced ? (status(e, 'epsEstimate') === 'available' ? num(r.epsEstimate) : undefined) : nonZero(r.epsEstimate);
  const revenue = evidenced ? (status(e, 'revenueEstimate') === 'available' ? num(r.revenueEstimate) : undefined) : nonZero(r.revenueEstimate);
  if (date) out.date = date;
  if (time && time.toLowerCase() !== 'unknown') out.time = time;
  if (fiscalPeriod) out.fiscalPeriod = fiscalPeriod;
  if (fiscalYear) out.fiscalYear = fiscalYear;
  if (eps !== undefined) out.epsEstimate = eps;
  if (revenue !== undefined) out.revenueEstimate = revenue;
  return out;
}

/** The view, or null when the reply is not an earnings record at all. */
export function readEarnings(reply: unknown): EarningsView | null {
  const r = asRecord(reply);
  if (!r) return null;
  const rows = asArray(r.history)
    .flatMap((item) => {
      const row = readRow(item);
      return row ? [row] : [];
    })
    .map((row, index) => ({ row, index, key: isIsoDate(row.date) ? row.date : '' }))
    .sort((a, b) => (a.key === b.key ? a.index - b.index : a.key === '' ? 1 : b.key === '' ? -1 : a.key < b.key ? 1 : -1))
    .map(({ row }) => row);
  const currencies = new Set(rows.map((row) => row.currency));
  const stated = [...currencies].filter((c): c is string => c !== undefined);
  const view: EarningsView = {
    rows,
    upcoming: readUpcoming(r.nextEarnings),
    mixedCurrency: stated.length > 1,
    legacy: rows.some((row) => row.legacy),
    estimateWithheld: rows.some((row) => row.estimateWithheld),
  };
  if (stated.length === 1 && currencies.size === 1) view.currency = stated[0];
  return view;
}

/** Rows for the EPS chips: the six newest with EPS, oldest first, only when there are two. */
export function epsChipRows(view: EarningsView): EarningsRow[] {
  const withEps = view.rows.filter((row) => row.eps !== undefined).slice(0, 6).reverse();
  return withEps.length >= 2 ? withEps : [];
}

export type ConsensusState = 'withheld' | 'unidentified' | 'unavailable';

/** What the "Historical consensus & surprise" line says. */
export function consensusState(view: EarningsView): ConsensusState {
  if (view.estimateWithheld) return 'withheld';
  if (view.legacy) return 'unidentified';
  return 'unavailable';
}
