/**
 * The grid's one compaction rule: items sorted by row then column are placed one by one; an item
 * that overlaps an already placed one moves down to that item's bottom edge and is tested again.
 * Items never move up, and no two items overlap afterwards.
 */
import type { LayoutItem } from './layoutTypes';

export function overlaps(a: LayoutItem, b: LayoutItem): boolean {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

export function compactLayout(items: readonly LayoutItem[]): LayoutItem[] {
  const sorted = items
    .map((item, index) => ({ item, index }))
    .sort((a, b) => a.item.y - b.item.y || a.item.x - b.item.x || a.index - b.index);
  const placed: LayoutItem[] = [];
  for (const { item } of sorted) {
    const moving = { ...item };
    for (;;) {
      const hit = placed.find((other) => overlaps(moving, other));
      if (!hit) break;
      moving.y = hit.y + hit.h;
    }
    placed.push(moving);
  }
  return placed;
}

/** The row below the lowest item (0 for an empty list). */
export function layoutBottom(items: readonly LayoutItem[]): number {
  return items.reduce((bottom, item) => Math.max(bottom, item.y + item.h), 0);
}
