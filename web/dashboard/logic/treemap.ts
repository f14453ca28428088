/**
 * Squarified treemap layout: areas proportional to the values, rows chosen to keep the tiles as
 * close to square as possible. Values that are not finite or not positive count as 0; when all
 * are 0 the tiles fall back to a plain grid.
 */

export interface TreemapInput {
  id: string;
  value: number;
}

export interface TreemapRect {
  id: string;
  x: number;
  y: number;
  w: number;
  h: number;
  value: number;
}

interface Sized {
  id: string;
  value: number;
  area: number;
}

const MIN_SIDE_PX = 0.5;

function worst(row: readonly Sized[], rowArea: number, side: number): number {
  if (row.length === 0) return 0;
  if (rowArea === 0) return Number.POSITIVE_INFINITY;
  let max = -Infinity;
  let min = Infinity;
  for (const item of row) {
    if (item.area > max) max = item.area;
    if (item.area < min) min = item.area;
  }
  const side2 = side * side;
  const area2 = rowArea * rowArea;
  return Math.max((side2 * max) / area2, area2 / (side2 * min));
}

export function squarifyTreemap(items: readonly TreemapInput[], width: number, height: number): TreemapRect[] {
  if (items.length === 0 || !(width > 0) || !(height > 0)) return [];
  const values = items.map((item) => (Number.isFinite(item.value) && item.value > 0 ? item.value : 0));
  const total = values.reduce((sum, v) => sum + v, 0);

  if (total === 0) {
    const cols = Math.ceil(Math.sqrt(items.length));
    const rows = Math.ceil(items.length / cols);
    const cw = width / cols;
    const ch = height / rows;
    return items.map((item, k) => ({ id: item.id, x: (k % cols) * cw, y: Math.floor(k / cols) * ch, w: cw, h: ch, value: values[k]! }));
  }

  const scale = (width * height) / total;
  const sorted: Sized[] = items
    .map((item, index) => ({ id: item.id, value: values[index]!, area: values[index]! * scale, index }))
    .sort((a, b) => b.value - a.value || a.index - b.index);

  const rects: TreemapRect[] = [];
  let x = 0;
  let y = 0;
  let w = width;
  let h = height;
  let row: Sized[] = [];
  let rowArea = 0;

  const layRow = () => {
    if (rowArea > 0) {
      if (w >= h) {
        const t = rowArea / h;
        let cy = y;
        for (const item of row) {
          const ih = item.area / t;
          rects.push({ id: item.id, x, y: cy, w: t, h: ih, value: item.value });
          cy += ih;
        }
        x += t;
        w -= t;
      } else {
        const t = rowArea / w;
        let cx = x;
        for (const item of row) {
          const iw = item.area / t;
          rects.push({ id: item.id, x: cx, y, w: iw, h: t, value: item.value });
          cx += iw;
        }
        y += t;
        h -= t;
      }
    }
    row = [];
    rowArea = 0;
  };

  let i = 0;
  while (i < sorted.length) {
    const item = sorted[i]!;
    const side = Math.min(w, h);
    const candidateArea = rowArea + item.area;
    if (row.length === 0 || worst([...row, item], candidateArea, side) <= worst(row, rowArea, side)) {
      row.push(item);
      rowArea = candidateArea;
      i++;
    } else {
      layRow();
    }
  }
  layRow();
  return rects.filter((r) => r.w > MIN_SIDE_PX && r.h > MIN_SIDE_PX);
}

/** A tile's weight: market cap, else volume, else 1 (a cap of 0 stays 0). */
export function tileWeight(tile: { marketCap: number | null; volume: number | null }): number {
  if (tile.marketCap !== null) return tile.marketCap;
  if (tile.volume !== null) return tile.volume;
  return 1;
}
