import { describe, expect, it } from 'vitest';
import {
  deriveLayouts,
  findTemplate,
  isDashboardLayouts,
  LAYOUT_TEMPLATES,
  packMedium,
  sameLayouts,
  templateOfLayouts,
  type LayoutItem,
} from './deskTemplates';
import { chooseLayout, readLayouts } from './layoutMerge';
import { CATALOGUE_IDS, WIDGET_CATALOGUE } from './widgetCatalogue';

type Row = [string, number, number, number, number, number?, number?];
const rows = (items: LayoutItem[]): Row[] =>
  items.map((it) => {
    const row: Row = [it.i, it.x, it.y, it.w, it.h];
    if (it.minW !== undefined || it.minH !== undefined) row.push(it.minW as number, it.minH as number);
    return row;
  });

describe('template layouts', () => {
  it('derives the macro desk: full rows first, then pairs advancing by the taller half', () => {
    const layouts = deriveLayouts(findTemplate('macro')!.items);
    expect(rows(layouts.md)).toEqual([
      ['macro-dashboard', 0, 0, 10, 6, 6, 5],
      ['global-markets', 0, 6, 10, 5, 6, 5],
      ['treasury-yields', 0, 11, 5, 5, 2, 4],
      ['commodities-forex', 5, 11, 5, 5, 3, 4],
      ['energy-panel', 0, 16, 5, 5, 3, 4],
      ['economic-events', 5, 16, 5, 6, 2, 4],
      ['fomc-countdown', 0, 22, 5, 6, 2, 4],
      ['news', 5, 22, 5, 6, 2, 4],
    ]);
    expect(rows(layouts.sm)).toEqual([
      ['macro-dashboard', 0, 0, 6, 6, undefined, 5],
      ['global-markets', 0, 6, 6, 5, undefined, 5],
      ['treasury-yields', 0, 11, 6, 5, undefined, 4],
      ['commodities-forex', 0, 16, 6, 5, undefined, 4],
      ['energy-panel', 0, 21, 6, 5, undefined, 4],
      ['economic-events', 0, 26, 6, 6, undefined, 4],
      ['fomc-countdown', 0, 32, 6, 6, undefined, 4],
      ['news', 0, 38, 6, 6, undefined, 4],
    ]);
    expect(layouts.lg).toEqual(findTemplate('macro')!.items);
  });

  it('derives the crypto desk, capping a half-width minimum at the half', () => {
    const layouts = deriveLayouts(findTemplate('crypto')!.items);
    expect(rows(layouts.md)).toEqual([
      ['crypto', 0, 0, 5, 4, 2, 3],
      ['crypto-fear-greed', 5, 0, 5, 4, 2, 3],
      ['tv-widgets', 0, 4, 5, 10, 4, 6],
      ['onchain-panel', 5, 4, 5, 10, 5, 9],
      ['prediction-markets', 0, 14, 5, 6, 2, 4],
      ['news', 5, 14, 5, 10, 2, 4],
      ['global-markets', 0, 24, 10, 5, 6, 5],
    ]);
    expect(rows(layouts.sm).map(([i, , y, , h]) => [i, y, h])).toEqual([
      ['crypto', 0, 4],
      ['crypto-fear-greed', 4, 4],
      ['tv-widgets', 8, 10],
      ['onchain-panel', 18, 10],
      ['prediction-markets', 28, 6],
      ['news', 34, 10],
      ['global-markets', 44, 5],
    ]);
  });

  it.each([
    ['a wide widget closes a pending half row by the half height', [{ i: 'a', x: 0, y: 0, w: 4, h: 3 }, { i: 'b', x: 0, y: 3, w: 12, h: 4 }], [['a', 0, 0, 5, 3], ['b', 0, 3, 10, 4]]],
    ['a height below the minimum grows to it', [{ i: 'a', x: 0, y: 0, w: 6, h: 2, minW: 2, minH: 5 }], [['a', 0, 0, 5, 5]]],
    ['exactly ten columns counts as wide', [{ i: 'a', x: 0, y: 0, w: 10, h: 2 }, { i: 'b', x: 0, y: 2, w: 3, h: 2 }], [['a', 0, 0, 10, 2], ['b', 0, 2, 5, 2]]],
  ])('%s', (_name, items, expected) => {
    expect(packMedium(items as LayoutItem[]).map((it) => [it.i, it.x, it.y, it.w, it.h])).toEqual(expected);
  });

  it('keeps every template inside its columns and without overlaps on every breakpoint', () => {
    const columns = { lg: 12, md: 10, sm: 6 } as const;
    for (const template of LAYOUT_TEMPLATES) {
      const layouts = deriveLayouts(template.items);
      for (const bp of ['lg', 'md', 'sm'] as const) {
        const items = layouts[bp];
        for (const it of items) expect(it.x + it.w, `${template.id} ${bp} ${it.i}`).toBeLessThanOrEqual(columns[bp]);
        for (let a = 0; a < items.length; a++) {
          for (let b = a + 1; b < items.length; b++) {
            const p = items[a]!;
            const q = items[b]!;
            const overlap = p.x < q.x + q.w && q.x < p.x + p.w && p.y < q.y + q.h && q.y < p.y + p.h;
            expect(overlap, `${template.id} ${bp} ${p.i}/${q.i}`).toBe(false);
          }
        }
      }
    }
  });

  it('recognises a template layout and nothing after one change', () => {
    const crypto = deriveLayouts(findTemplate('crypto')!.items);
    expect(templateOfLayouts(crypto)?.id).toBe('crypto');
    const moved = { ...crypto, lg: crypto.lg.map((it, index) => (index === 0 ? { ...it, x: it.x + 1 } : it)) };
    expect(templateOfLayouts(moved)).toBeNull();
    expect(sameLayouts(moved, crypto)).toBe(false);
  });

  it.each([
    ['a derived layout', deriveLayouts(findTemplate('today')!.items), true],
    ['a missing breakpoint', { lg: [], md: [] }, false],
    ['an item without id', { lg: [{ x: 0, y: 0, w: 1, h: 1 }], md: [], sm: [] }, false],
    ['a NaN position', { lg: [{ i: 'a', x: Number.NaN, y: 0, w: 1, h: 1 }], md: [], sm: [] }, false],
    ['an array', [], false],
  ])('checks the shape of %s', (_name, value, ok) => {
    expect(isDashboardLayouts(value)).toBe(ok);
  });
});

describe('a desk made from a template on the dashboard', () => {
  const shownIds = (layouts: { lg: LayoutItem[] }) => layouts.lg.map((it) => it.i).sort();

  it('shows the template widgets that exist and no others', () => {
    const layouts = readLayouts(deriveLayouts(findTemplate('crypto')!.items), CATALOGUE_IDS)!;
    const chosen = chooseLayout({ widgets: WIDGET_CATALOGUE, workspaceLayout: layouts, stored: null, storedByTemplate: false });
    expect(shownIds(chosen)).toEqual(['crypto', 'crypto-fear-greed', 'global-markets', 'tv-widgets']);
  });

  it('gains a widget added to the catalogue after the desk was made', () => {
    const layouts = readLayouts(deriveLayouts(findTemplate('crypto')!.items), CATALOGUE_IDS)!;
    layouts.knownWidgetIds = layouts.knownWidgetIds!.filter((id) => id !== 'movers');
    const chosen = chooseLayout({ widgets: WIDGET_CATALOGUE, workspaceLayout: layouts, stored: null, storedByTemplate: false });
    expect(shownIds(chosen)).toContain('movers');
    expect(shownIds(chosen)).not.toContain('sectors');
  });
});
