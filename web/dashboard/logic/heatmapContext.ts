/**
 * The heatmap state as prompt lines: market, time, per-sector change and weight, and the
 * heaviest tiles. Every field is one line of plain text, at most 60 characters, so a server text
 * cannot add instructions of its own to the prompt.
 */

export interface HeatmapContextTile {
  symbol: string;
  name: string;
  sector: string | null;
  changePct: number;
  weight: number;
}

export interface HeatmapContextInput {
  marketLabel: string;
  market: string;
  asOf: string | null;
  tiles: readonly HeatmapContextTile[];
}

const MAX_FIELD = 60;
const HEAVIEST = 25;

// Control characters, line and paragraph separators.
const UNSAFE = /[\u0000-\u001f\u007f-\u009f\u2028\u2029]+/g;

export function promptField(value: string): string {
  const text = value.replace(UNSAFE, ' ').replace(/\s+/g, ' ').trim();
  return text.length > MAX_FIELD ? `${text.slice(0, MAX_FIELD - 1)}…` : text;
}

const pct = (value: number) => `${value > 0 ? '+' : ''}${value.toFixed(2)}%`;

export function heatmapContextBlock({ marketLabel, market, asOf, tiles }: HeatmapContextInput): string[] {
  const usable = tiles.filter((t) => Number.isFinite(t.weight) && t.weight > 0 && Number.isFinite(t.changePct));
  const total = usable.reduce((sum, t) => sum + t.weight, 0);
  const lines = ['Heatmap state:', `- market: ${promptField(marketLabel)} (${promptField(market)})`, `- as of: ${asOf ? promptField(asOf) : 'n/a'}`];
  if (total <= 0) {
    lines.push('- no tiles are currently loaded in this heatmap.');
    return lines;
  }
  const sectors = new Map<string, { weight: number; weighted: number }>();
  for (const tile of usable) {
    const key = promptField(tile.sector ?? 'Other') || 'Other';
    const entry = sectors.get(key) ?? { weight: 0, weighted: 0 };
    entry.weight += tile.weight;
    entry.weighted += tile.weight * tile.changePct;
    sectors.set(key, entry);
  }
  lines.push('- sectors (cap-weighted change, weight):');
  [...sectors.entries()]
    .sort((a, b) => b[1].weight - a[1].weight)
    .forEach(([name, s]) => lines.push(`  ${name}: ${pct(s.weighted / s.weight)}, ${((s.weight / total) * 100).toFixed(1)}%`));
  lines.push(`- heaviest ${Math.min(HEAVIEST, usable.length)} tiles (symbol | name | sector | change | weight):`);
  [...usable]
    .sort((a, b) => b.weight - a.weight)
    .slice(0, HEAVIEST)
    .forEach((t, k) =>
      lines.push(`${k + 1}. ${promptField(t.symbol)} | ${promptField(t.name)} | ${promptField(t.sector ?? 'Other')} | ${pct(t.changePct)} | ${((t.weight / total) * 100).toFixed(1)}%`),
    );
  return lines;
}
