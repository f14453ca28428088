/** The ticker tape's items, in order, built from the market overview and the macro 10Y tenor. */
import type { AssetType } from '../../market';
import type { MarketOverview } from '../readers/marketOverview';
import { arrowPct, basisPoints, cryptoBase, forexDigits, formatMoney, formatPlain } from './formats';

export interface TapeItem {
  key: string;
  label: string;
  value: string;
  change: string;
  direction: 'up' | 'down' | 'flat' | 'none';
  /** The number the flash compares. */
  price: number;
  asset?: { symbol: string; type: AssetType; name: string };
}

const GLOBAL_SHORT: Readonly<Record<string, string>> = {
  '^VIX': 'VIX',
  VIX: 'VIX',
  'DX-Y.NYB': 'DXY',
  DXY: 'DXY',
  '^TNX': '10Y',
  TNX: '10Y',
  '^FTSE': 'FTSE',
  '^GDAXI': 'DAX',
};

const COMMODITY_NAMES: Readonly<Record<string, string>> = { GC: 'GOLD', CL: 'OIL', SI: 'SILVER', NG: 'NATGAS' };

const direction = (pct: number | null): TapeItem['direction'] => {
  if (pct === null || !Number.isFinite(pct)) return 'none';
  const rounded = Math.round(pct * 100) / 100;
  return rounded > 0 ? 'up' : rounded < 0 ? 'down' : 'flat';
};

export interface TenYear {
  rate: number;
  change: number;
}

export function buildTapeItems(data: MarketOverview, tenYear: TenYear | null, commodityName: (code: string) => string = (code) => COMMODITY_NAMES[code] ?? code): TapeItem[] {
  const items: TapeItem[] = [];
  for (const q of data.indices) {
    items.push({ key: `idx:${q.symbol}`, label: q.symbol, value: formatPlain(q.price), change: arrowPct(q.changePercent), direction: direction(q.changePercent), price: q.price, asset: { symbol: q.symbol, type: 'STOCK', name: q.symbol } });
  }
  for (const g of data.globalMarketIndices) {
    const short = GLOBAL_SHORT[g.symbol];
    if (!short) continue;
    if (short === '10Y') {
      const rate = tenYear?.rate ?? g.price;
      const bps = tenYear ? Math.round(tenYear.change * 100) : null;
      items.push({
        key: 'g:10Y',
        label: '10Y',
        value: `${rate.toFixed(2)}%`,
        change: bps === null ? '—' : `${bps > 0 ? '▲' : bps < 0 ? '▼' : '■'} ${basisPoints(tenYear!.change)}`,
        direction: bps === null ? 'none' : bps > 0 ? 'up' : bps < 0 ? 'down' : 'flat',
        price: rate,
      });
      continue;
    }
    items.push({ key: `g:${short}`, label: short, value: formatPlain(g.price), change: arrowPct(g.changePercent), direction: direction(g.changePercent), price: g.price });
  }
  for (const c of data.crypto) {
    const base = cryptoBase(c.pair);
    items.push({ key: `c:${c.pair}`, label: base, value: formatMoney(c.price, 'USD', c.price < 1 ? 4 : 2), change: arrowPct(c.changePercent), direction: direction(c.changePercent), price: c.price, asset: { symbol: `${base}-USD`, type: 'CRYPTO', name: base } });
  }
  for (const f of data.forex) {
    const pct = f.previousClose && f.previousClose > 0 ? ((f.mid - f.previousClose) / f.previousClose) * 100 : null;
    items.push({ key: `fx:${f.pair}`, label: `${f.base}/${f.quote}`, value: formatPlain(f.mid, forexDigits(f.pair)), change: arrowPct(pct), direction: direction(pct), price: f.mid, asset: { symbol: `${f.base}${f.quote}`, type: 'FOREX', name: `${f.base}/${f.quote}` } });
  }
  for (const m of data.commodities) {
    const code = m.symbol.toUpperCase();
    const label = COMMODITY_NAMES[code] ? commodityName(code) : m.name.toUpperCase();
    items.push({ key: `cm:${m.symbol}`, label, value: formatMoney(m.price, 'USD'), change: arrowPct(m.changePercent), direction: direction(m.changePercent), price: m.price, asset: { symbol: m.symbol, type: 'COMMODITY', name: m.name } });
  }
  for (const q of data.tickerStocks) {
    items.push({ key: `s:${q.symbol}`, label: q.symbol, value: formatMoney(q.price, q.currency ?? 'USD'), change: arrowPct(q.changePercent), direction: direction(q.changePercent), price: q.price, asset: { symbol: q.symbol, type: 'STOCK', name: q.symbol } });
  }
  return items;
}

/** The 10Y for the tape: the macro curve's tenor, else the overview's treasury yields. */
export function tenYearYield(macroTenors: readonly { label: string; yield: number | null; change: number | null }[] | undefined, data: MarketOverview): TenYear | null {
  const tenor = macroTenors?.find((t) => t.label === '10Y');
  if (tenor && tenor.yield !== null) return { rate: tenor.yield, change: tenor.change ?? 0 };
  const treasury = data.treasuryYields?.yields.find((y) => y.maturity === '10Y');
  return treasury ? { rate: treasury.rate, change: treasury.change } : null;
}
