/** The Explorer's reads: asset search, movers and the performance table's daily bars. */
import { apiClient } from '../foundation/api';
import { isAssetType, type AssetType } from '../market';
import { readMovers, type MoverRow } from './logic/movers';
import { readDailyBars, yearOfBarsPath, type DailyBar } from './logic/performanceReturns';
import type { SearchResult } from './logic/searchSequencer';

export async function searchAssets(query: string, filter: string | null): Promise<SearchResult[]> {
  const params = new URLSearchParams({ q: query, limit: '20' });
  if (filter) params.set('type', filter.toLowerCase());
  const reply = (await apiClient.get(`/assets/search?${params}`)) as { results?: unknown } | unknown[];
  const list = Array.isArray(reply) ? reply : Array.isArray((reply as { results?: unknown }).results) ? ((reply as { results: unknown[] }).results) : [];
  const out: SearchResult[] = [];
  for (const raw of list) {
    if (typeof raw !== 'object' || raw === null) continue;
    const r = raw as Record<string, unknown>;
    if (typeof r.symbol !== 'string') continue;
    const type = typeof r.type === 'string' ? r.type.toUpperCase() : 'STOCK';
    const currency = typeof r.currency === 'string' ? r.currency : typeof r.quoteCurrency === 'string' ? r.quoteCurrency : undefined;
    out.push({
      symbol: r.symbol,
      name: typeof r.name === 'string' ? r.name : r.symbol,
      type: isAssetType(type) ? type : 'STOCK',
      ...(typeof r.exchange === 'string' ? { exchange: r.exchange } : {}),
      ...(currency ? { currency } : {}),
    });
  }
  return out;
}

export type MoversSource = { kind: 'stocks'; exchange: string } | { kind: 'crypto'; tier: string } | { kind: 'forex' };

export async function fetchMovers(source: MoversSource): Promise<MoverRow[]> {
  let path: string;
  let type: AssetType;
  if (source.kind === 'stocks') {
    path = `/movers/stocks?top=10${source.exchange === 'US' ? '' : `&exchange=${encodeURIComponent(source.exchange)}`}`;
    type = 'STOCK';
  } else if (source.kind === 'crypto') {
    path = `/movers/crypto?top=15&tier=${encodeURIComponent(source.tier)}`;
    type = 'CRYPTO';
  } else {
    path = '/movers/forex?top=10';
    type = 'FOREX';
  }
  const rows = readMovers(await apiClient.get(path), type);
  if (rows === null) throw new Error('unreadable movers reply');
  return rows;
}

/** A year of daily bars for one symbol; an unreadable reply reads as no bars. */
export async function fetchYearOfBars(type: AssetType, symbol: string, today: Date): Promise<DailyBar[]> {
  return readDailyBars(await apiClient.get(yearOfBarsPath(type, symbol, today)));
}
