/** Readers of the stock sections: fundamentals (key statistics, company), ratings, filings, trades. */
import { asArray, asRecord, listIn, num, positive, text } from './readValues';
import { readPeriods, type ReportedPeriod } from './reportedPeriods';

export const KEY_STAT_FIELDS = [
  'marketCap', 'peRatio', 'forwardPe', 'pegRatio', 'pbRatio', 'priceToSales', 'evToEbitda', 'ebitda', 'basicEps', 'revenue',
  'netIncome', 'roe', 'roic', 'debtToEquity', 'currentRatio', 'fcfPerShare', 'bookValue', 'dividendYield', 'annualDividend',
  'beta', 'avgVolume', 'sma50', 'sma200', 'analystTargetPrice', 'currentPrice', 'sharesOutstanding',
] as const;
export type KeyStatField = (typeof KEY_STAT_FIELDS)[number];

export interface Company {
  name?: string; exchange?: string; industry?: string; sector?: string; ceo?: string; employees?: number; city?: string; state?: string;
  country?: string; ipoDate?: string; isin?: string; homepage?: string; description?: string; currency?: string;
}

export interface Dividend { exDate: string; payDate?: string; amount: number; frequency?: number }

export interface Fundamentals {
  keyStats: Partial<Record<KeyStatField, number>> | null;
  currency?: string;
  company: Company;
  dividends: Dividend[];
  /** Newest first, at most eight. */
  periods: ReportedPeriod[];
  cachedAt?: string;
}

const code = (v: unknown) => (typeof v === 'string' && /^[A-Z]{3}$/.test(v) ? v : undefined);

export function readFundamentals(reply: unknown): Fundamentals | null {
  const r = asRecord(reply);
  if (!r) return null;
  const stats = asRecord(r.keyStats);
  let keyStats: Fundamentals['keyStats'] = null;
  if (stats) {
    keyStats = {};
    for (const field of KEY_STAT_FIELDS) {
      const value = num(stats[field]);
      if (value !== undefined) keyStats[field] = value;
    }
    if (Object.keys(keyStats).length === 0) keyStats = null;
  }
  const c = asRecord(r.company) ?? {};
  const address = asRecord(c.address) ?? {};
  const company: Company = {};
  const put = <K extends keyof Company>(k: K, v: Company[K] | undefined) => {
    if (v !== undefined) company[k] = v;
  };
  put('name', text(c.name, 200));
  put('exchange', text(c.exchange, 80));
  put('industry', text(c.industry, 120));
  put('sector', text(c.sector, 120));
  put('ceo', text(c.ceo, 120));
  put('employees', positive(c.totalEmployees));
  put('city', text(address.city, 80));
  put('state', text(address.state, 80));
  put('country', text(c.country, 80));
  put('ipoDate', text(c.ipoDate ?? c.listDate, 40));
  put('isin', text(c.isin, 20));
  put('homepage', text(c.homepage, 500));
  put('description', text(c.description, 5000));
  put('currency', code(c.currency));
  const dividends = asArray(r.dividends).flatMap((item) => {
    const d = asRecord(item);
    const exDate = text(d?.exDate, 40);
    const amount = num(d?.amount);
    if (!d || !exDate || amount === undefined) return [];
    const out: Dividend = { exDate, amount };
    const pay = text(d.payDate, 40);
    const frequency = positive(d.frequency);
    if (pay) out.payDate = pay;
    if (frequency) out.frequency = frequency;
    return [out];
  });
  const out: Fundamentals = { keyStats, company, dividends, periods: readPeriods(r.financials) };
  const currency = code(r.currency) ?? code(stats?.currency);
  if (currency) out.currency = currency;
  const cachedAt = text(r.cachedAt, 40);
  if (cachedAt) out.cachedAt = cachedAt;
  return out;
}

/** Analyst target against the current price, only when the price is positive. */
export function targetPercent(target: number | undefined, currentPrice: number | undefined): number | null {
  if (target === undefined || currentPrice === undefined || !(currentPrice > 0)) return null;
  return ((target - currentPrice) / currentPrice) * 100;
}

export interface Ratings {
  total: number;
  counts: [number, number, number, number, number];
  consensus?: string;
  target: { high?: number; low?: number; consensus?: number; median?: number };
}

export function readRatings(reply: unknown): Ratings | null {
  const r = asRecord(reply);
  const ratings = asRecord(r?.ratings);
  if (!r || !ratings) return null;
  const counts = (['strongBuy', 'buy', 'hold', 'sell', 'strongSell'] as const).map((k) => Math.max(0, num(ratings[k]) ?? 0)) as Ratings['counts'];
  const target = asRecord(r.priceTarget) ?? {};
  const out: Ratings = {
    total: Math.max(0, num(ratings.totalAnalysts) ?? counts.reduce((a, b) => a + b, 0)),
    counts,
    target: {},
  };
  for (const k of ['high', 'low', 'consensus', 'median'] as const) {
    const value = positive(target[k]);
    if (value !== undefined) out.target[k] = value;
  }
  const consensus = text(r.consensus, 20);
  if (consensus && ['Strong Buy', 'Buy', 'Hold', 'Sell', 'Strong Sell'].includes(consensus)) out.consensus = consensus;
  return out;
}

export interface Filing { form: string; description?: string; filedDate?: string; reportDate?: string; accessionNo?: string; fileUrl?: string }

export function readFilings(reply: unknown): Filing[] {
  return listIn(reply, 'filings').flatMap((item) => {
    const f = asRecord(item);
    const form = text(f?.form, 20);
    if (!f || !form) return [];
    const out: Filing = { form };
    for (const k of ['description', 'filedDate', 'reportDate', 'accessionNo', 'fileUrl'] as const) {
      const value = text(f[k], k === 'fileUrl' ? 2000 : 300);
      if (value) out[k] = value;
    }
    return [out];
  });
}

export type FilingRow = { kind: 'filing'; filing: Filing } | { kind: 'insider-run'; filings: Filing[] };

/** The newest 12 filings; a run of more than two consecutive Form 4 filings becomes one row. */
export function filingRows(filings: readonly Filing[], shown = 12): FilingRow[] {
  const rows: FilingRow[] = [];
  const list = filings.slice(0, shown);
  for (let i = 0; i < list.length; ) {
    let j = i;
    while (j < list.length && (list[j] as Filing).form === '4') j += 1;
    if (j - i > 2) {
      rows.push({ kind: 'insider-run', filings: list.slice(i, j) });
      i = j;
    } else if (j > i) {
      for (const filing of list.slice(i, j)) rows.push({ kind: 'filing', filing });
      i = j;
    } else {
      rows.push({ kind: 'filing', filing: list[i] as Filing });
      i += 1;
    }
  }
  return rows;
}

const FORM_LABELS: Readonly<Record<string, string>> = {
  '3': 'Initial Insider Ownership', '4': 'Insider Transaction', '5': 'Annual Insider Ownership', '144': 'Notice of Proposed Sale',
  '10-K': 'Annual Report', '10-Q': 'Quarterly Report', '8-K': 'Current Report', 'S-1': 'Registration Statement', 'S-3': 'Shelf Registration',
  'SC 13G': 'Institutional Ownership', 'SC 13D': 'Activist Ownership', 'DEF 14A': 'Proxy Statement', '13F-HR': 'Institutional Holdings Report',
};

export function formLabel(filing: Filing): string {
  const { form, description } = filing;
  if (description && description !== form && description.length > 3) return description;
  const amended = form.endsWith('/A');
  const base = amended ? form.slice(0, -2) : form;
  const label = FORM_LABELS[base];
  return label ? `${label}${amended ? ' (Amended)' : ''}` : form;
}

export interface PoliticianTrade { name: string; party?: string; type: string; amount?: string; date?: string }

export function readPoliticianTrades(reply: unknown): PoliticianTrade[] {
  return listIn(reply, 'trades', 'data')
    .slice(0, 10)
    .flatMap((item) => {
      const t = asRecord(item);
      const name = text(t?.officialName, 120);
      const type = text(t?.transactionType, 40);
      if (!t || !name || !type) return [];
      const out: PoliticianTrade = { name, type };
      const party = text(t.party, 40);
      const amount = text(typeof t.amount === 'number' ? String(t.amount) : t.amount, 60);
      const date = text(t.transactionDate, 40);
      if (party) out.party = party;
      if (amount) out.amount = amount;
      if (date) out.date = date;
      return [out];
    });
}
