/**
 * The asset panel's quote: one shape for the four kinds of raw quote the server sends (stock,
 * crypto snapshot, forex midpoint, commodity), with the price's provenance kept beside it.
 */
import type { AssetType } from '../../market';
import { asRecord, bool, num, text, type Json } from './readValues';
import type { Bar } from './bars';

export type PriceKind = 'lastTrade' | 'barClose' | 'midpoint' | 'providerPrice';
export type ChangeReference = 'previousClose' | 'sessionOpen' | 'rolling24h' | 'unknown';
export type DelayStatus = 'realTime' | 'delayed' | 'endOfDay';

export interface AssetQuote {
  price: number;
  change?: number;
  changePercent?: number;
  changeAvailable: boolean;
  volume?: number;
  high?: number;
  low?: number;
  open?: number;
  previousClose?: number;
  week52High?: number;
  week52Low?: number;
  currency?: string;
  exchange?: string;
  feed?: string;
  quoteUnit?: string;
  stale?: boolean;
  delayStatus?: DelayStatus;
  priceKind?: PriceKind;
  timestampBasis?: string;
  /** Epoch ms of the observation; 0 when not reported. */
  timestamp: number;
  changeReference?: ChangeReference;
  /** Built from the list's price while the first load runs, or kept after a failed one. */
  provisional?: boolean;
}

const OBSERVATION_OF: Readonly<Record<PriceKind, string>> = {
  lastTrade: 'trade',
  barClose: 'bar',
  midpoint: 'quote',
  providerPrice: 'provider',
};
const CHANGE_REFERENCES: readonly ChangeReference[] = ['previousClose', 'sessionOpen', 'rolling24h', 'unknown'];
const DELAY_STATUSES: readonly DelayStatus[] = ['realTime', 'delayed', 'endOfDay'];

/** The largest time a JavaScript date can hold, in ms. */
export const MAX_EPOCH_MS = 8.64e15;

/** Epoch ms from a number (ms) or a date text; 0 unless positive and within the date range. */
export function epochMs(value: unknown): number {
  let ms: number;
  if (typeof value === 'number') ms = value;
  else if (typeof value === 'string' && value.trim() !== '') ms = /^\d+(\.\d+)?$/.test(value.trim()) ? Number(value) : Date.parse(value);
  else return 0;
  return Number.isFinite(ms) && ms > 0 && ms <= MAX_EPOCH_MS ? ms : 0;
}

interface PriceContext {
  priceKind: PriceKind;
  timestampBasis?: string;
  timestamp: number;
  changeReference: ChangeReference;
}

/** The price context, only when its kind and observation agree and its reference is known. */
export function readPriceContext(value: unknown): PriceContext | null {
  const context = asRecord(value);
  if (!context) return null;
  const kind = context.priceKind;
  if (typeof kind !== 'string' || !(kind in OBSERVATION_OF)) return null;
  const priceKind = kind as PriceKind;
  const observation = asRecord(context.observation);
  const observed = observation?.kind;
  if (observed !== 'unknown' && observed !== OBSERVATION_OF[priceKind]) return null;
  const reference = context.changeReference ?? 'unknown';
  if (typeof reference !== 'string' || !(CHANGE_REFERENCES as readonly string[]).includes(reference)) return null;
  const result: PriceContext = {
    priceKind,
    timestamp: observed === 'unknown' ? 0 : epochMs(observation?.time ?? observation?.timestamp),
    changeReference: reference as ChangeReference,
  };
  const basis = text(context.timestampBasis, 40);
  if (basis) result.timestampBasis = basis;
  return result;
}

function currencyCode(value: unknown): string | undefined {
  return typeof value === 'string' && /^[A-Z]{3}$/.test(value) ? value : undefined;
}

function set<K extends keyof AssetQuote>(quote: AssetQuote, key: K, value: AssetQuote[K] | undefined): void {
  if (value !== undefined) quote[key] = value;
}

/** Normalises a raw quote of the given asset type; null when the reply is not a record. */
export function normalizeQuote(raw: unknown, type: AssetType): AssetQuote | null {
  const q = asRecord(raw);
  if (!q) return null;
  const crypto = type === 'CRYPTO';
  const forex = type === 'FOREX';
  const daily = crypto ? (asRecord(q.dailyBar) ?? {}) : q;
  const price = num(forex ? q.mid : q.price) ?? 0;
  const context = readPriceContext(q.priceContext);

  const rawChange = crypto ? ('todaysChange' in q ? q.todaysChange : q.dailyChange) : q.change;
  const rawPercent = crypto ? q.todaysChangePerc : q.changePercent;
  const previousClose = num(crypto ? asRecord(q.prevDailyBar)?.c : q.previousClose);

  const quote: AssetQuote = { price, changeAvailable: true, timestamp: 0 };
  set(quote, 'volume', num(crypto ? daily.v : q.volume));
  set(quote, 'high', num(crypto ? daily.h : q.high));
  set(quote, 'low', num(crypto ? daily.l : q.low));
  set(quote, 'open', num(crypto ? daily.o : q.open));
  set(quote, 'week52High', num(q.week52High));
  set(quote, 'week52Low', num(q.week52Low));
  set(quote, 'currency', currencyCode(forex ? q.quote_currency : q.currency));
  set(quote, 'exchange', text(q.exchange, 80));
  set(quote, 'feed', text(q.feed, 80));
  set(quote, 'quoteUnit', text(q.quoteUnit, 80));
  set(quote, 'stale', bool(q.stale));
  if (typeof q.delayStatus === 'string' && (DELAY_STATUSES as readonly string[]).includes(q.delayStatus)) quote.delayStatus = q.delayStatus as DelayStatus;

  if (context) {
    quote.priceKind = context.priceKind;
    quote.changeReference = context.changeReference;
    quote.timestamp = context.timestamp;
    set(quote, 'timestampBasis', context.timestampBasis);
  } else if (type === 'STOCK') {
    quote.timestamp = epochMs(q.timestamp);
  }

  const reference = quote.changeReference;
  if (previousClose !== undefined && (reference === undefined || reference === 'previousClose')) quote.previousClose = previousClose;

  const change = num(rawChange);
  const percent = num(rawPercent);
  const missing = (value: unknown) => value === undefined;
  if (reference === 'unknown' || rawChange === null || rawPercent === null) {
    quote.changeAvailable = false;
  } else if (change !== undefined || percent !== undefined) {
    set(quote, 'change', change);
    set(quote, 'changePercent', percent);
  } else if (missing(rawChange) && missing(rawPercent) && previousClose !== undefined && previousClose > 0 && price > 0 && (!forex || reference === 'previousClose')) {
    quote.change = price - previousClose;
    quote.changePercent = 100 * (price / previousClose - 1);
  } else {
    quote.changeAvailable = false;
  }
  return quote;
}

/** The quote read off the latest bar when no live price arrived: its close, with no change. */
export function quoteFromBar(bar: Bar, base: AssetQuote | null): AssetQuote {
  const quote: AssetQuote = {
    ...(base ?? {}),
    price: bar.close,
    changeAvailable: false,
    priceKind: 'barClose',
    timestamp: bar.time * 1000,
    open: bar.open,
    high: bar.high,
    low: bar.low,
    volume: bar.volume,
  };
  delete quote.change;
  delete quote.changePercent;
  delete quote.previousClose;
  return quote;
}

/** The price carried over from the list the asset was opened from, shown until the load lands. */
export function provisionalQuote(price: number): AssetQuote {
  return { price, changeAvailable: false, timestamp: 0, provisional: true };
}

/** Keeps the raw object type honest for callers that merge quotes. */
export type RawQuote = Json;
