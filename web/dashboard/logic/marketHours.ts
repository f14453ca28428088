/**
 * Trading status of a market from its UTC session minutes, its time zone and today's holiday:
 * "open", "pre" (open within 90 minutes), "after" (closed at most 240 minutes ago) or "closed",
 * with the instant the countdown runs to.
 */

export const DAY_MS = 86_400_000;
const MINUTE_MS = 60_000;
const PRE_MARKET_MS = 90 * MINUTE_MS;
const AFTER_HOURS_MS = 240 * MINUTE_MS;
const NEXT_OPEN_TRIES = 8;

const ZONE_ABBREVIATIONS: Readonly<Record<string, string>> = {
  ET: 'America/New_York',
  EST: 'America/New_York',
  EDT: 'America/New_York',
  CET: 'Europe/Paris',
  CEST: 'Europe/Paris',
  JST: 'Asia/Tokyo',
  HKT: 'Asia/Hong_Kong',
  AEST: 'Australia/Sydney',
  AEDT: 'Australia/Sydney',
  BRT: 'America/Sao_Paulo',
};

const zoneCache = new Map<string, string>();

/** An IANA zone for a name or a known abbreviation; anything else is UTC. */
export function resolveTimeZone(name: string): string {
  const cached = zoneCache.get(name);
  if (cached) return cached;
  let zone = ZONE_ABBREVIATIONS[name.toUpperCase()] ?? name;
  try {
    new Intl.DateTimeFormat('en-US', { timeZone: zone });
  } catch {
    zone = 'UTC';
  }
  zoneCache.set(name, zone);
  return zone;
}

const weekdayFormats = new Map<string, Intl.DateTimeFormat>();

/** 0 = Sunday … 6 = Saturday, in the given zone. */
export function weekdayIn(zone: string, at: number): number {
  let format = weekdayFormats.get(zone);
  if (!format) {
    format = new Intl.DateTimeFormat('en-US', { timeZone: zone, weekday: 'short' });
    weekdayFormats.set(zone, format);
  }
  return ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'].indexOf(format.format(at));
}

function isWeekend(zone: string, at: number): boolean {
  const day = weekdayIn(zone, at);
  return day === 0 || day === 6;
}

export interface SessionTimes {
  openUtcMinutes: number;
  closeUtcMinutes: number;
  timezone: string;
  /** Today's holiday name ("" unnamed), or null. */
  holiday: string | null;
}

export type MarketState = 'open' | 'pre' | 'after' | 'closed';

export interface MarketStatus {
  state: MarketState;
  /** Set when the market is closed for a holiday today ("" when unnamed). */
  holiday: string | null;
  /** What the countdown counts to: the close while open, else an open. */
  countdownTo: 'close' | 'open';
  countdownAt: number;
}

function sessionOn(dayStart: number, times: SessionTimes): { open: number; close: number } {
  const open = dayStart + times.openUtcMinutes * MINUTE_MS;
  let close = dayStart + times.closeUtcMinutes * MINUTE_MS;
  if (close <= open) close += DAY_MS;
  return { open, close };
}

/** The first open after today on a weekday of the market's zone and in the future. */
export function nextOpen(times: SessionTimes, now: number): number {
  const zone = resolveTimeZone(times.timezone);
  const dayStart = Math.floor(now / DAY_MS) * DAY_MS;
  const firstDay = weekdayIn(zone, now) === 6 ? 2 : 1;
  for (let k = firstDay; k < firstDay + NEXT_OPEN_TRIES; k++) {
    const { open } = sessionOn(dayStart + k * DAY_MS, times);
    if (open > now && !isWeekend(zone, open)) return open;
  }
  return sessionOn(dayStart + DAY_MS, times).open;
}

export function marketStatus(times: SessionTimes, now: number): MarketStatus {
  const zone = resolveTimeZone(times.timezone);
  const dayStart = Math.floor(now / DAY_MS) * DAY_MS;
  const today = sessionOn(dayStart, times);

  // A session that crosses midnight UTC and began yesterday is still trading this morning.
  const yesterday = sessionOn(dayStart - DAY_MS, times);
  if (yesterday.close > dayStart && now >= yesterday.open && now < yesterday.close && !isWeekend(zone, yesterday.open)) {
    return { state: 'open', holiday: null, countdownTo: 'close', countdownAt: yesterday.close };
  }

  const tradingDay = !isWeekend(zone, today.open) && !isWeekend(zone, now) && times.holiday === null;
  if (tradingDay) {
    if (now >= today.open && now < today.close) return { state: 'open', holiday: null, countdownTo: 'close', countdownAt: today.close };
    if (now < today.open) {
      return { state: today.open - now <= PRE_MARKET_MS ? 'pre' : 'closed', holiday: null, countdownTo: 'open', countdownAt: today.open };
    }
    if (now - today.close <= AFTER_HOURS_MS) return { state: 'after', holiday: null, countdownTo: 'open', countdownAt: nextOpen(times, now) };
  }
  return { state: 'closed', holiday: tradingDay ? null : times.holiday, countdownTo: 'open', countdownAt: nextOpen(times, now) };
}

/** "now", "{m}m", "{h}h {mm}m" or "{d}d {h}h". */
export function countdownText(ms: number): string {
  const minutes = Math.floor(ms / MINUTE_MS);
  if (minutes <= 0) return 'now';
  const hours = Math.floor(minutes / 60);
  if (hours >= 24) return `${Math.floor(hours / 24)}d ${hours % 24}h`;
  if (hours >= 1) return `${hours}h ${String(minutes % 60).padStart(2, '0')}m`;
  return `${minutes}m`;
}
