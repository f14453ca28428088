/** The heatmap payload shared by the sector and crypto heatmaps, validated on receipt. */
import { asArray, asObject, num, plainText, str } from './fields';

export interface HeatmapTile {
  symbol: string;
  name: string;
  sector: string | null;
  marketCap: number | null;
  price: number;
  changePct: number;
  changePctIntraday: number | null;
  volume: number | null;
  assetType: 'STOCK' | 'CRYPTO';
}

export type McapSource = 'real' | 'mixed' | 'proxy';

export interface HeatmapPayload {
  asOf: string;
  market: string;
  tiles: HeatmapTile[];
  unavailable: boolean;
  reason: string | null;
  marketCapProxy: boolean | null;
  tileMarketCapSource: McapSource | null;
  mcapCoveragePct: number | null;
}

function readTile(raw: unknown): HeatmapTile | null {
  const o = asObject(raw);
  const symbol = str(o?.symbol);
  if (!o || !symbol) return null;
  return {
    symbol,
    name: plainText(o.name, 80) ?? symbol,
    sector: plainText(o.sector, 60),
    marketCap: num(o.marketCap),
    price: num(o.price) ?? 0,
    changePct: num(o.changePct) ?? 0,
    changePctIntraday: num(o.changePctIntraday),
    volume: num(o.volume),
    assetType: o.assetType === 'CRYPTO' ? 'CRYPTO' : 'STOCK',
  };
}

export function readHeatmapPayload(raw: unknown): HeatmapPayload {
  const o = asObject(raw);
  if (!o) throw new Error('Heatmap: payload is not an object');
  const asOf = str(o.asOf);
  if (!asOf) throw new Error('Heatmap: missing asOf');
  const market = str(o.market);
  if (!market) throw new Error('Heatmap: missing market');
  const source = o.tileMarketCapSource;
  const coverage = num(o.mcapCoveragePct);
  const seen = new Set<string>();
  const tiles: HeatmapTile[] = [];
  for (const entry of asArray(o.tiles)) {
    const tile = readTile(entry);
    if (!tile || seen.has(tile.symbol)) continue;
    seen.add(tile.symbol);
    tiles.push(tile);
  }
  return {
    asOf,
    market,
    tiles,
    unavailable: o.unavailable === true,
    reason: plainText(o.reason, 200),
    marketCapProxy: typeof o.marketCapProxy === 'boolean' ? o.marketCapProxy : null,
    tileMarketCapSource: source === 'real' || source === 'mixed' || source === 'proxy' ? source : null,
    mcapCoveragePct: coverage === null ? null : Math.min(100, Math.max(0, coverage)),
  };
}
