/** Checks of list and folder names, and the quick-add symbol rule. */
import { normalizeSymbol } from '../../market';

export const MAX_NAME_CHARS = 60;

export type NameProblem = 'required' | 'tooLong' | 'control';

// Control characters, and the direction marks and overrides that make a name read differently
// from what it holds.
const REFUSED = /[\u0000-\u001f\u007f-\u009f\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/;

/** The trimmed name, or what is wrong with it. */
export function checkName(raw: string): { name: string } | { problem: NameProblem } {
  const name = raw.trim();
  if (name === '') return { problem: 'required' };
  if (REFUSED.test(name)) return { problem: 'control' };
  if ([...name].length > MAX_NAME_CHARS) return { problem: 'tooLong' };
  return { name };
}

/** Names compare trimmed, ignoring case. */
export function sameName(a: string, b: string): boolean {
  return a.trim().toLowerCase() === b.trim().toLowerCase();
}

/** The server's symbol rule: 1–12 of A–Z 0–9 . - ^ = after normalizing. */
const WATCHLIST_SYMBOL = /^[A-Z0-9.\-^=]{1,12}$/;

export function watchlistSymbol(text: string): string | null {
  const symbol = normalizeSymbol(text);
  return WATCHLIST_SYMBOL.test(symbol) ? symbol : null;
}
