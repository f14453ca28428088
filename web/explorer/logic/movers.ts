/** Movers replies and the rule of which mover lists to load. */
import type { AssetType } from '../../market';

export interface MoverRow {
  symbol: string;
  name: string;
  type: AssetType;
  price: number;
  change: number;
  percent: number;
  currency?: string;
}

export interface MoversEntry {
  items: MoverRow[];
  ts: number;
}

export type MoversStatus = 'idle' | 'loading' | 'ready' | 'failed' | 'empty';

function row(value: unknown, type: AssetType): MoverRow | null {
  if (typeof value !== 'object' || value === null) return null;
  const r = value as Record<string, unknown>;
  const num = (v: unknown) => (typeof v === 'number' && Number.isFinite(v) ? v : null);
  if (typeof r.symbol !== 'string' || r.symbol === '') return null;
  const price = num(r.price);
  const percent = num(r.percent_change);
  if (price === null || percent === null) return null;
  return {
    symbol: r.symbol.toUpperCase(),
    name: typeof r.name === 'string' && r.name !== '' ? r.name : r.symbol,
    type,
    price,
    change: num(r.change) ?? 0,
    percent,
    ...(typeof r.currency === 'string' && r.currency !== '' ? { currency: r.currency } : {}),
  };
}

/** `{gainers, losers}` → gainers then losers; null when the reply has neither list. */
export function readMovers(value: unknown, type: AssetType): MoverRow[] | null {
  if (typeof value !== 'object' || value === null) return null;
  const v = value as Record<string, unknown>;
  if (!Array.isArray(v.gainers) && !Array.isArray(v.losers)) return null;
  const rows: MoverRow[] = [];
  for (const raw of [...(Array.isArray(v.gainers) ? v.gainers : []), ...(Array.isArray(v.losers) ? v.losers : [])]) {
    const r = row(raw, type);
    if (r && !rows.some((x) => x.symbol === r.symbol)) rows.push(r);
  }
  return rows;
}

/** An unfolded list loads when it has nothing good to show; a periodic reload also refreshes good ones. */
export function shouldLoad(status: MoversStatus, reason: 'unfold' | 'interval' | 'focus'): boolean {
  if (status === 'loading') return false;
  if (reason === 'unfold') return status === 'idle' || status === 'failed' || status === 'empty';
  if (reason === 'interval') return status === 'ready' || status === 'failed';
  return true;
}

export function readStoredMovers(value: unknown): Record<string, MoversEntry> {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return {};
  const out: Record<string, MoversEntry> = {};
  for (const [key, entry] of Object.entries(value as Record<string, unknown>)) {
    if (typeof entry !== 'object' || entry === null) continue;
    const e = entry as Record<string, unknown>;
    if (!Array.isArray(e.items) || typeof e.ts !== 'number') continue;
    const items = e.items.filter((i): i is MoverRow => typeof i === 'object' && i !== null && typeof (i as MoverRow).symbol === 'string' && typeof (i as MoverRow).price === 'number');
    out[key] = { items, ts: e.ts };
  }
  return out;
}
