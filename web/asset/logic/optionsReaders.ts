/**
 * Readers for the derivatives and ownership replies of a US stock: the options chain, the options
 * monitor, the flow / dark-pool / gamma bundle, one filer's 13F holdings and earnings-call
 * transcripts. Wrong types read as absent; a reply that is not usable reads as null.
 */
import { asArray, asRecord, compact, listIn, num, text, type Json } from './readValues';

// ---- options chain -------------------------------------------------------------------------

export interface OptionContract {
  type: 'call' | 'put';
  strike: number;
  expirationDate?: string;
  bid?: number;
  ask?: number;
  openInterest?: number;
}

export interface OptionChain {
  underlyingPrice?: number;
  expirations: string[];
  contracts: OptionContract[];
  totalCallVolume?: number;
  totalPutVolume?: number;
}

function readDates(value: unknown): string[] {
  return asArray(value).flatMap((d) => {
    const date = text(d, 40);
    return date ? [date] : [];
  });
}

/** The chain, or null when the reply is not a record or says the chain is unavailable. */
export function readOptionChain(reply: unknown): OptionChain | null {
  const record = asRecord(reply);
  if (!record || record.unavailable === true) return null;
  const contracts: OptionContract[] = [];
  for (const raw of asArray(record.contracts)) {
    const c = asRecord(raw);
    const type = c && typeof c.type === 'string' ? c.type.toLowerCase() : '';
    const strike = c ? num(c.strike) : undefined;
    if (!c || (type !== 'call' && type !== 'put') || strike === undefined) continue;
    contracts.push(compact({ type, strike, expirationDate: text(c.expirationDate, 40), bid: num(c.bid), ask: num(c.ask), openInterest: num(c.openInterest) }));
  }
  return compact({
    underlyingPrice: num(record.underlyingPrice),
    expirations: readDates(record.expirations),
    contracts,
    totalCallVolume: num(record.totalCallVolume),
    totalPutVolume: num(record.totalPutVolume),
  });
}

/** The first `count` calls and puts of one expiration, in the server's order (from the money out). */
export function chainTables(chain: OptionChain, expiration: string | undefined, count = 8): { calls: OptionContract[]; puts: OptionContract[] } {
  const calls: OptionContract[] = [];
  const puts: OptionContract[] = [];
  for (const c of chain.contracts) {
    if (expiration && c.expirationDate && c.expirationDate !== expiration) continue;
    const list = c.type === 'call' ? calls : puts;
    if (list.length < count) list.push(c);
  }
  return { calls, puts };
}

/** "P/C": put volume ÷ call volume, only with a positive call volume. */
export function putCallRatio(callVolume: number | undefined, putVolume: number | undefined): number | undefined {
  if (callVolume === undefined || putVolume === undefined || callVolume <= 0) return undefined;
  return putVolume / callVolume;
}

// ---- options monitor -----------------------------------------------------------------------

export interface MonitorRow {
  strike: number;
  bid?: number;
  ask?: number;
  volume?: number;
  openInterest?: number;
}

export interface OptionMonitor {
  calls: MonitorRow[];
  puts: MonitorRow[];
  expirations: string[];
  expiration?: string;
  underlyingPrice?: number;
  atmStrike?: number;
  unavailable: boolean;
}

function readMonitorRows(value: unknown): MonitorRow[] {
  const rows: MonitorRow[] = [];
  for (const raw of asArray(value)) {
    const r = asRecord(raw);
    const strike = r ? num(r.strike) : undefined;
    if (!r || strike === undefined) continue;
    rows.push(compact({ strike, bid: num(r.bid), ask: num(r.ask), volume: num(r.volume), openInterest: num(r.openInterest ?? r.open_interest) }));
  }
  return rows;
}

export function readOptionMonitor(reply: unknown): OptionMonitor | null {
  const record = asRecord(reply);
  if (!record) return null;
  return compact({
    calls: readMonitorRows(record.calls),
    puts: readMonitorRows(record.puts),
    expirations: readDates(record.expirations),
    expiration: text(record.expiration, 40),
    underlyingPrice: num(record.underlyingPrice),
    atmStrike: num(record.atmStrike),
    unavailable: record.unavailable === true,
  });
}

// ---- flow, volume, dark pool and gamma bundle ----------------------------------------------

export type BundlePart<T> = { available: true; data: T } | { available: false; reason: string };

export interface FlowRow {
  side: 'call' | 'put' | 'unknown';
  strike?: number;
  expiry?: string;
  premium?: number;
  size?: number;
  tag?: 'sweep' | 'floor' | 'multi';
  rule?: string;
  firedAt?: string;
}

export interface OptionsVolume {
  date?: string;
  callVolume?: number;
  putVolume?: number;
  callPremium?: number;
  putPremium?: number;
  callOpenInterest?: number;
  putOpenInterest?: number;
  avgCallVolume30d?: number;
  avgPutVolume30d?: number;
  putCallRatio?: number;
  callPremiumShare?: number;
}

export interface DarkPoolPrint {
  executedAt?: string;
  size?: number;
  price?: number;
  notional?: number;
  venue?: string;
}

export interface GammaExposure {
  date?: string;
  callGamma?: number;
  putGamma?: number;
  netGamma?: number;
  callDelta?: number;
  putDelta?: number;
  regime: 'long' | 'short' | 'unknown';
}

export interface MaxPainRow {
  expiry?: string;
  maxPain?: number;
  nextUpperStrike?: number;
  nextLowerStrike?: number;
  close?: number;
}

export interface OptionsBundle {
  flow: BundlePart<FlowRow[]>;
  optionsVolume: BundlePart<OptionsVolume>;
  darkpool: BundlePart<DarkPoolPrint[]>;
  gex: BundlePart<GammaExposure>;
  maxPain: BundlePart<MaxPainRow[]>;
}

const isMissing = (value: unknown) => value === undefined || value === null || (typeof value === 'string' && value.trim() === '');

/** The value of the first alias present (empty values count as missing). */
function pick(record: Json, ...keys: string[]): unknown {
  for (const key of keys) if (!isMissing(record[key])) return record[key];
  return undefined;
}

const pickNum = (record: Json, ...keys: string[]) => num(pick(record, ...keys));
const pickText = (record: Json, ...keys: string[]) => {
  const value = pick(record, ...keys);
  return typeof value === 'number' && Number.isFinite(value) ? String(value) : text(value, 200);
};
const round = (value: number, digits: number) => Math.round(value * 10 ** digits) / 10 ** digits;

/** Rows of a list section: `data` is the list itself, or a record whose `data` is one. */
function rowsOf(data: unknown): Json[] {
  const list = Array.isArray(data) ? data : asRecord(data) && Array.isArray((data as Json).data) ? ((data as Json).data as unknown[]) : null;
  if (!list) throw new Error('not a list');
  return list.flatMap((r) => (asRecord(r) ? [r as Json] : []));
}

function flowSide(value: unknown): FlowRow['side'] {
  const side = typeof value === 'string' ? value.trim().toLowerCase() : '';
  if (side === 'call' || side === 'c') return 'call';
  if (side === 'put' || side === 'p') return 'put';
  return 'unknown';
}

const truthy = (value: unknown) => value === true || value === 'true' || value === 1;

function readFlow(data: unknown): FlowRow[] {
  return rowsOf(data).map((r) =>
    compact({
      side: flowSide(pick(r, 'type', 'option_type')),
      strike: pickNum(r, 'strike'),
      expiry: pickText(r, 'expiry', 'expiration'),
      premium: pickNum(r, 'total_premium', 'premium'),
      size: pickNum(r, 'total_size', 'volume', 'size'),
      tag: truthy(r.has_sweep) ? 'sweep' : truthy(r.has_floor) ? 'floor' : truthy(r.has_multileg) ? 'multi' : undefined,
      rule: pickText(r, 'rule_name', 'alert_rule'),
      firedAt: pickText(r, 'created_at', 'executed_at'),
    } as FlowRow),
  );
}

function readVolume(data: unknown): OptionsVolume {
  const outer = asRecord(data);
  if (!outer) throw new Error('not an object');
  const r = asRecord(outer.data) ?? outer;
  const callVolume = pickNum(r, 'call_volume', 'total_call_volume');
  const putVolume = pickNum(r, 'put_volume', 'total_put_volume');
  const callPremium = pickNum(r, 'call_premium', 'total_call_premium');
  const putPremium = pickNum(r, 'put_premium', 'total_put_premium');
  const premiumSum = (callPremium ?? 0) + (putPremium ?? 0);
  return compact({
    date: pickText(r, 'date'),
    callVolume,
    putVolume,
    callPremium,
    putPremium,
    callOpenInterest: pickNum(r, 'call_open_interest', 'call_oi'),
    putOpenInterest: pickNum(r, 'put_open_interest', 'put_oi'),
    avgCallVolume30d: pickNum(r, 'avg_30_day_call_volume', 'avg30_day_call_volume'),
    avgPutVolume30d: pickNum(r, 'avg_30_day_put_volume', 'avg30_day_put_volume'),
    putCallRatio: callVolume !== undefined && callVolume > 0 && putVolume !== undefined ? round(putVolume / callVolume, 3) : undefined,
    callPremiumShare: callPremium !== undefined && putPremium !== undefined && premiumSum > 0 ? round(callPremium / premiumSum, 4) : undefined,
  });
}

function readPrints(data: unknown): DarkPoolPrint[] {
  return rowsOf(data).map((r) => {
    const size = pickNum(r, 'size', 'volume');
    const price = pickNum(r, 'price', 'nbbo_price');
    const given = pickNum(r, 'premium', 'value', 'notional');
    return compact({
      executedAt: pickText(r, 'executed_at', 'tape_time', 'created_at'),
      size,
      price,
      notional: given ?? (size !== undefined && price !== undefined ? round(size * price, 2) : undefined),
      venue: pickText(r, 'market_center', 'exchange', 'venue'),
    });
  });
}

function readGamma(data: unknown): GammaExposure {
  const rows = rowsOf(data);
  let newest: Json | undefined;
  for (const r of rows) {
    const date = pickText(r, 'date') ?? '';
    if (!newest || date > (pickText(newest, 'date') ?? '')) newest = r;
  }
  if (!newest) return { regime: 'unknown' };
  const callGamma = pickNum(newest, 'call_gamma');
  const putGamma = pickNum(newest, 'put_gamma');
  const netGamma = callGamma === undefined && putGamma === undefined ? undefined : (callGamma ?? 0) + (putGamma ?? 0);
  return compact({
    date: pickText(newest, 'date'),
    callGamma,
    putGamma,
    netGamma,
    callDelta: pickNum(newest, 'call_delta'),
    putDelta: pickNum(newest, 'put_delta'),
    regime: netGamma === undefined ? 'unknown' : netGamma >= 0 ? 'long' : 'short',
  } as GammaExposure);
}

function readMaxPain(data: unknown): MaxPainRow[] {
  return rowsOf(data)
    .map((r) =>
      compact({
        expiry: pickText(r, 'expiry'),
        maxPain: pickNum(r, 'max_pain'),
        nextUpperStrike: pickNum(r, 'next_upper_strike'),
        nextLowerStrike: pickNum(r, 'next_lower_strike'),
        close: pickNum(r, 'close'),
      }),
    )
    .sort((a, b) => (a.expiry ?? '').localeCompare(b.expiry ?? ''));
}

function readPart<T>(value: unknown, normalise: (data: unknown) => T): BundlePart<T> {
  const part = asRecord(value);
  if (!part) return { available: false, reason: 'invalid_json' };
  if (part.available !== true) return { available: false, reason: text(part.reason, 200) ?? 'internal_error' };
  try {
    return { available: true, data: normalise(part.data) };
  } catch {
    return { available: false, reason: 'invalid_json' };
  }
}

/** The bundle's five sections; null when the reply is not an object. */
export function readOptionsBundle(reply: unknown): OptionsBundle | null {
  const record = asRecord(reply);
  if (!record) return null;
  return {
    flow: readPart(record.flow, readFlow),
    optionsVolume: readPart(record.optionsVolume, readVolume),
    darkpool: readPart(record.darkpool, readPrints),
    gex: readPart(record.gex, readGamma),
    maxPain: readPart(record.maxPain, readMaxPain),
  };
}

/** How many of the shown flow rows are sweeps. */
export function sweepCount(rows: readonly FlowRow[]): number {
  return rows.filter((r) => r.tag === 'sweep').length;
}

/** Whole call and put premium percentages that sum to 100. */
export function premiumSplit(callShare: number): { call: number; put: number } {
  const call = Math.round(Math.min(1, Math.max(0, callShare)) * 100);
  return { call, put: 100 - call };
}

// ---- 13F holdings --------------------------------------------------------------------------

export interface Holding13F {
  issuer: string;
  ticker?: string;
  cusip?: string;
  valueUsd?: number;
  shares?: number;
}

export interface Filing13F {
  filerName?: string;
  reportDate?: string;
  filingUrl?: string;
  accessionNo?: string;
  holdings: Holding13F[];
}

export function readHoldings13F(reply: unknown): Filing13F | null {
  const record = asRecord(reply);
  if (!record) return null;
  const holdings: Holding13F[] = [];
  for (const raw of asArray(record.holdings)) {
    const h = asRecord(raw);
    const issuer = h ? text(h.issuer, 200) : undefined;
    if (!h || !issuer) continue;
    holdings.push(compact({ issuer, ticker: text(h.ticker, 20), cusip: text(h.cusip, 20), valueUsd: num(h.valueUsd), shares: num(h.shares) }));
  }
  return compact({ filerName: text(record.filerName, 200), reportDate: text(record.reportDate, 40), filingUrl: text(record.filingUrl, 2000), accessionNo: text(record.accessionNo, 40), holdings });
}

/** A ticker compared across spellings: upper case, no ".US", share-class separators as ".". */
function tickerKey(symbol: string): string {
  return symbol.trim().toUpperCase().replace(/\.US$/, '').replace(/[-/]/g, '.');
}

/** The filer's own share classes: BRK, BRK-A, BRK.B, BRK/B. */
export function isFilerShareClass(symbol: string): boolean {
  return /^BRK(\.[AB])?$/.test(tickerKey(symbol));
}

/**
 * The holdings shown for a symbol: the filer's own classes list its top 15; any other symbol
 * lists the holdings of that exact ticker (at most 5) — an issuer name sharing a prefix is not
 * the same company.
 */
export function holdingsFor(symbol: string, filing: Filing13F): { own: boolean; holdings: Holding13F[] } {
  if (isFilerShareClass(symbol)) return { own: true, holdings: filing.holdings.slice(0, 15) };
  const key = tickerKey(symbol);
  return { own: false, holdings: filing.holdings.filter((h) => h.ticker !== undefined && tickerKey(h.ticker) === key).slice(0, 5) };
}

// ---- transcripts ---------------------------------------------------------------------------

export interface Transcript {
  year: number;
  quarter: number;
  date?: string;
  excerpt?: string;
  content?: string;
}

export function readTranscripts(reply: unknown): { transcripts: Transcript[]; note?: string } | null {
  const record = asRecord(reply);
  if (!record) return null;
  const transcripts: Transcript[] = [];
  for (const raw of listIn(record, 'transcripts')) {
    const t = asRecord(raw);
    const year = t ? num(t.year) : undefined;
    const quarter = t ? num(t.quarter) : undefined;
    if (!t || year === undefined || quarter === undefined || !Number.isInteger(year) || !Number.isInteger(quarter) || quarter < 1 || quarter > 4) continue;
    transcripts.push(compact({ year, quarter, date: text(t.date, 40), excerpt: text(t.excerpt, 2000), content: text(t.content, 500_000) }));
  }
  return compact({ transcripts, note: text(record.note, 500) });
}

/** The full text of one call from a reply for that year and quarter, or null. */
export function readTranscriptText(reply: unknown, year: number, quarter: number): string | null {
  const list = readTranscripts(reply)?.transcripts ?? [];
  return list.find((t) => t.year === year && t.quarter === quarter)?.content ?? null;
}

// ---- 13F search ----------------------------------------------------------------------------

export interface Search13FResult {
  /** The filer's name, else its CIK. */
  name: string;
  value?: number;
  shares?: number;
}

export function readSearch13F(reply: unknown): { results: Search13FResult[]; note?: string } | null {
  const record = asRecord(reply);
  if (!record) return null;
  const results: Search13FResult[] = [];
  for (const raw of asArray(record.results)) {
    const r = asRecord(raw);
    const name = r ? (text(r.name, 200) ?? (num(r.cik) !== undefined || text(r.cik, 20) ? `CIK ${String(r.cik).trim()}` : undefined)) : undefined;
    if (!r || !name) continue;
    results.push(compact({ name, value: num(r.value), shares: num(r.shares) }));
  }
  return compact({ results, note: text(record.note, 500) });
}

/** "$12.3M" from the value, else "1,200 sh" from the shares, else a dash. */
export function search13FAmount(result: Search13FResult, lang: string): string {
  if (result.value !== undefined) return `$${new Intl.NumberFormat(lang, { minimumFractionDigits: 1, maximumFractionDigits: 1 }).format(result.value / 1e6)}M`;
  if (result.shares !== undefined) return `${new Intl.NumberFormat(lang, { maximumFractionDigits: 0 }).format(result.shares)} sh`;
  return '—';
}
