/** Forex pair helpers: the split into currencies, the pair's class, sessions and the converter. */

export function splitPair(symbol: string): { base: string; quote?: string } {
  const clean = symbol.replace(/=X$/i, '').replace(/[/_-]/g, '').toUpperCase();
  const base = clean.slice(0, 3);
  const quote = clean.slice(3, 6);
  return quote.length === 3 ? { base, quote } : { base };
}

const MAJORS = new Set(['EUR', 'GBP', 'JPY', 'CHF', 'AUD', 'CAD', 'NZD', 'USD']);

export function pairClass(base: string, quote: string | undefined): 'Major' | 'Minor' | 'Exotic' {
  if (!quote || !MAJORS.has(base) || !MAJORS.has(quote)) return 'Exotic';
  return base === 'USD' || quote === 'USD' ? 'Major' : 'Minor';
}

export const SESSIONS = [
  { name: 'Tokyo', open: 0, close: 9 },
  { name: 'London', open: 7, close: 16 },
  { name: 'New York', open: 12, close: 21 },
] as const;

export function openSessions(utcHour: number): string[] {
  return SESSIONS.filter((s) => s.open <= utcHour && utcHour < s.close).map((s) => s.name);
}

export function sessionOverlaps(utcHour: number): string[] {
  const open = new Set(openSessions(utcHour));
  const out: string[] = [];
  if (open.has('Tokyo') && open.has('London')) out.push('Tokyo-London');
  if (open.has('London') && open.has('New York')) out.push('London-NY');
  return out;
}

/**
 * The amount typed into the converter. Only digits, points and commas are accepted; a single
 * comma with no point, followed by one or two digits, is the locale's decimal comma ("1,5"),
 * any other comma groups thousands and is ignored.
 */
export function parseAmount(input: string, decimalComma: boolean): number | null {
  if (!/^[\d.,]*$/.test(input) || input === '') return null;
  let normalised: string;
  if (decimalComma) normalised = input.replace(/\./g, '').replace(',', '.').replace(/,/g, '');
  else normalised = input.replace(/,/g, '');
  if (!/^\d*\.?\d*$/.test(normalised) || normalised === '.' ) return null;
  const value = Number(normalised);
  return Number.isFinite(value) ? value : null;
}

/** Whether the language writes decimals with a comma. */
export function usesDecimalComma(locale: string): boolean {
  return new Intl.NumberFormat(locale).format(1.5).includes(',');
}

export function convert(amount: number, rate: number, swapped: boolean): number {
  return swapped ? amount / rate : amount * rate;
}

export function conversionDigits(result: number): number {
  return Math.abs(result) < 1 ? 4 : 2;
}
