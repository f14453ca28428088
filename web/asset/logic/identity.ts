/** How the header names an asset: a two-line identity for listings with a market suffix. */

export interface Identity {
  kind: 'listing' | 'plain';
  title: string;
  descriptor?: string;
}

/** "SAP.XETRA" has a market suffix (a point and more than one letter); "BRK.B" does not. */
export function marketSuffix(symbol: string): string | null {
  const match = /^(.+)\.([A-Za-z]{2,})$/.exec(symbol);
  return match ? (match[2] as string).toUpperCase() : null;
}

export function assetIdentity(symbol: string, name: string | undefined, exchange?: string, currency?: string, shortName?: string): Identity {
  const suffix = marketSuffix(symbol);
  if (!suffix) return { kind: 'plain', title: symbol };
  const base = symbol.slice(0, symbol.length - suffix.length - 1);
  const hasName = name !== undefined && name.trim() !== '' && name !== symbol;
  const title = (/^\d/.test(base) ? (shortName ?? (hasName ? name : base)) : hasName ? name : base).toUpperCase();
  const descriptor = [`${base} ${suffix} Equity`, exchange, currency].filter((p): p is string => Boolean(p && p.trim())).join(' · ');
  return { kind: 'listing', title, descriptor };
}

/** "Open", "Ext", "Closed" keys for the known statuses; other texts shown with hyphens as blanks. */
export function sessionBadge(status: string): { key: 'open' | 'ext' | 'closed' } | { text: string } {
  const s = status.toLowerCase();
  if (s === 'open') return { key: 'open' };
  if (s === 'extended-hours' || s === 'extended') return { key: 'ext' };
  if (s === 'closed') return { key: 'closed' };
  return { text: status.replace(/-/g, ' ') };
}
