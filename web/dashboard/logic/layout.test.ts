import { describe, expect, it } from 'vitest';
import { compactLayout } from './compaction';
import { defaultLayouts } from './defaultLayouts';
import {
  chooseLayout,
  hideWidget,
  layoutsForSaving,
  mergeMissingWidgets,
  parseStoredLayouts,
  readLayouts,
  shouldSaveChange,
  showWidget,
  visibleIds,
} from './layoutMerge';
import type { DashboardLayouts, LayoutItem, WidgetPlacement } from './layoutTypes';
import { acknowledgedDate, isNewBadgeShown } from './newBadge';
import { CATALOGUE_IDS, WIDGET_CATALOGUE } from './widgetCatalogue';

const item = (i: string, x: number, y: number, w: number, h: number): LayoutItem => ({ i, x, y, w, h });
const widget = (id: string, x: number, y: number, w: number, h: number, minW = 2, minH = 2): WidgetPlacement => ({ id, defaultLayout: { x, y, w, h, minW, minH } });
const pos = (items: readonly LayoutItem[]) => items.map(({ i, x, y, w, h }) => [i, x, y, w, h]);

describe('compactLayout', () => {
  it.each([
    {
      label: 'an overlapping item moves down to the bottom of the one it hits',
      input: [item('a', 0, 0, 6, 4), item('b', 2, 1, 4, 2)],
      expected: [['a', 0, 0, 6, 4], ['b', 2, 4, 4, 2]],
    },
    {
      label: 'a gap above an item is kept: nothing moves up',
      input: [item('a', 0, 10, 4, 2)],
      expected: [['a', 0, 10, 4, 2]],
    },
    {
      label: 'a chain of pushes settles with no overlap',
      input: [item('a', 0, 0, 12, 3), item('b', 0, 2, 6, 3), item('c', 4, 4, 4, 2)],
      expected: [['a', 0, 0, 12, 3], ['b', 0, 3, 6, 3], ['c', 4, 6, 4, 2]],
    },
    {
      label: 'order is by row then column, not input order',
      input: [item('late', 0, 1, 4, 2), item('early', 0, 0, 4, 2)],
      expected: [['early', 0, 0, 4, 2], ['late', 0, 2, 4, 2]],
    },
  ])('$label', ({ input, expected }) => {
    expect(pos(compactLayout(input))).toEqual(expected);
  });
});

describe('defaultLayouts', () => {
  it('tiles the 12 columns with the catalogue, without holes or overlaps, at least at minimum sizes', () => {
    const { lg } = defaultLayouts(WIDGET_CATALOGUE);
    const bottom = Math.max(...lg.map((i) => i.y + i.h));
    const grid = Array.from({ length: bottom }, () => Array<number>(12).fill(0));
    for (const it of lg) {
      expect(it.w).toBeGreaterThanOrEqual(it.minW!);
      expect(it.h).toBeGreaterThanOrEqual(it.minH!);
      for (let y = it.y; y < it.y + it.h; y++) for (let x = it.x; x < it.x + it.w; x++) grid[y]![x]! += 1;
    }
    expect(grid.flat().every((cell) => cell === 1)).toBe(true);
    const byId = (items: readonly LayoutItem[]) => [...pos(items)].sort((a, b) => String(a[0]).localeCompare(String(b[0])));
    expect(byId(compactLayout(lg))).toEqual(byId(lg));
  });

  it('packs md in halves with full-width rows and stacks sm', () => {
    const widgets = [widget('wide', 0, 0, 12, 4), widget('a', 0, 4, 4, 3), widget('b', 4, 4, 4, 5), widget('c', 8, 4, 4, 2, 2, 6), widget('wide2', 0, 9, 12, 2)];
    const { md, sm } = defaultLayouts(widgets);
    expect(pos(md)).toEqual([
      ['wide', 0, 0, 10, 4],
      ['a', 0, 4, 5, 3],
      ['b', 5, 4, 5, 5],
      ['c', 0, 9, 5, 6],
      ['wide2', 0, 15, 10, 2],
    ]);
    expect(pos(sm)).toEqual([
      ['wide', 0, 0, 6, 4],
      ['a', 0, 4, 6, 3],
      ['b', 0, 7, 6, 5],
      ['c', 0, 12, 6, 6],
      ['wide2', 0, 18, 6, 2],
    ]);
    expect(sm.every((i) => i.minW === undefined)).toBe(true);
  });
});

describe('layout merge and choice', () => {
  const widgets = [widget('indices', 0, 0, 12, 4), widget('movers', 0, 4, 4, 6), widget('watchlist', 4, 4, 3, 7)];
  const saved = (over: Partial<DashboardLayouts> = {}): DashboardLayouts => ({
    lg: [item('indices', 0, 0, 12, 4), item('movers', 0, 4, 4, 6)],
    md: [item('indices', 0, 0, 10, 4), item('movers', 0, 4, 5, 6)],
    sm: [item('indices', 0, 0, 6, 4), item('movers', 0, 4, 6, 6)],
    ...over,
  });

  it('appends a widget missing from an older layout under the lowest item on every breakpoint', () => {
    const merged = mergeMissingWidgets(saved(), widgets);
    expect(merged.lg.find((i) => i.i === 'watchlist')).toMatchObject({ x: 4, y: 10, w: 3, h: 7 });
    expect(merged.md.find((i) => i.i === 'watchlist')).toMatchObject({ x: 5, y: 10, w: 5 });
    expect(merged.sm.find((i) => i.i === 'watchlist')).toMatchObject({ x: 0, y: 10, w: 6 });
    expect(merged.knownWidgetIds).toEqual(['indices', 'movers', 'watchlist']);
  });

  it('keeps a removed widget removed once the layout records the catalogue it knew', () => {
    const removed = hideWidget(mergeMissingWidgets(saved(), widgets), 'movers');
    const reopened = chooseLayout({ widgets, stored: readLayouts(JSON.parse(JSON.stringify(layoutsForSaving(removed, widgets))), new Set(['indices', 'movers', 'watchlist'])), storedByTemplate: false });
    expect(visibleIds(reopened)).toEqual(['indices', 'watchlist']);
    const withNewWidget = [...widgets, widget('news', 0, 20, 3, 7)];
    expect(visibleIds(chooseLayout({ widgets: withNewWidget, stored: reopened, storedByTemplate: false }))).toContain('news');
  });

  it.each([
    { label: 'workspace layout wins and is merged', input: { workspaceLayout: saved({ lg: [item('movers', 0, 0, 4, 6)] }), stored: saved(), storedByTemplate: false }, lg: ['movers', 'indices', 'watchlist'] },
    { label: 'a template-written layout is taken unchanged', input: { stored: saved(), storedByTemplate: true }, lg: ['indices', 'movers'] },
    { label: 'a template-written layout only gains pins', input: { widgets: [...widgets, widget('pin:pin-1-1', 0, 113, 6, 7)], stored: saved(), storedByTemplate: true }, lg: ['indices', 'movers', 'pin:pin-1-1'] },
    { label: 'the stored layout is merged', input: { stored: saved(), storedByTemplate: false }, lg: ['indices', 'movers', 'watchlist'] },
    { label: 'nothing stored gives the defaults', input: { stored: null, storedByTemplate: false }, lg: ['indices', 'movers', 'watchlist'] },
  ])('chooses: $label', ({ input, lg }) => {
    expect(chooseLayout({ widgets, ...input }).lg.map((i) => i.i)).toEqual(lg);
  });

  it.each([
    { label: 'unparsable text', text: '{"lg": [', expected: null },
    { label: 'not a layout', text: '[1,2]', expected: null },
    { label: 'absent', text: null, expected: null },
  ])('reads $label as absent', ({ text, expected }) => {
    expect(parseStoredLayouts(text, CATALOGUE_IDS)).toBe(expected);
  });

  it('drops unknown ids and bad coordinates, clamps into the columns and compacts', () => {
    const stored = parseStoredLayouts(
      JSON.stringify({
        lg: [
          { i: 'indices', x: 0, y: 0, w: 40, h: 4 },
          { i: 'ghost-widget', x: 0, y: 0, w: 4, h: 4 },
          { i: 'movers', x: 'left', y: 0, w: 4, h: 4 },
          { i: 'crypto', x: 11, y: -3, w: 4, h: Number.NaN },
          { i: 'stocks', x: 10, y: 1, w: 4, h: 5 },
          { i: 'pin:pin-1-0', x: 0, y: 2, w: 6, h: 7 },
          { i: 'stocks', x: 0, y: 9, w: 4, h: 5 },
        ],
        md: 'nonsense',
      }),
      CATALOGUE_IDS,
    );
    expect(pos(stored!.lg)).toEqual([
      ['indices', 0, 0, 12, 4],
      ['stocks', 8, 4, 4, 5],
      ['pin:pin-1-0', 0, 4, 6, 7],
    ]);
    expect(stored!.md).toEqual([]);
  });

  it('shows a hidden widget below the lowest item with its default size per breakpoint', () => {
    const hidden = hideWidget(mergeMissingWidgets(saved(), widgets), 'watchlist');
    const shown = showWidget(hidden, 'watchlist', widgets);
    expect(shown.lg.at(-1)).toMatchObject({ i: 'watchlist', y: 10, w: 3, h: 7 });
    expect(shown.md.at(-1)).toMatchObject({ i: 'watchlist', y: 10, w: 5 });
    expect(shown.sm.at(-1)).toMatchObject({ i: 'watchlist', y: 10, w: 6 });
    expect(shown.knownWidgetIds).toEqual(hidden.knownWidgetIds);
  });
});

describe('shouldSaveChange', () => {
  const current = [item('a', 0, 0, 6, 4), { ...item('b', 6, 0, 6, 4), minW: 3 }];
  it.each([
    { label: 'an item past the columns', next: [item('a', 0, 0, 6, 4), { ...item('b', 6, 0, 6, 4), minW: 3 }], cols: 10, save: false },
    { label: 'the same items field by field', next: [item('a', 0, 0, 6, 4), { ...item('b', 6, 0, 6, 4), minW: 3 }], cols: 12, save: false },
    { label: 'a moved item', next: [item('a', 0, 4, 6, 4), { ...item('b', 6, 0, 6, 4), minW: 3 }], cols: 12, save: true },
    { label: 'a changed minimum', next: [item('a', 0, 0, 6, 4), { ...item('b', 6, 0, 6, 4), minW: 4 }], cols: 12, save: true },
    { label: 'a removed item', next: [item('a', 0, 0, 6, 4)], cols: 12, save: true },
  ])('$label → $save', ({ next, cols, save }) => {
    expect(shouldSaveChange(next, current, cols)).toBe(save);
  });
});

describe('NEW badge window', () => {
  const now = Date.parse('2026-05-20T00:00:00Z');
  it.each([
    { shippedIn: '2026-05-14', seen: null, shown: true },
    { shippedIn: '2026-05-06', seen: null, shown: true },
    { shippedIn: '2026-05-05', seen: null, shown: false },
    { shippedIn: '2026-05-14', seen: '2026-05-14', shown: false },
    { shippedIn: '2026-05-14', seen: '2026-05-13', shown: true },
    { shippedIn: '2026-05-21', seen: null, shown: false },
    { shippedIn: 'soon', seen: null, shown: false },
    { shippedIn: undefined, seen: null, shown: false },
  ])('shippedIn $shippedIn, seen $seen → $shown', ({ shippedIn, seen, shown }) => {
    expect(isNewBadgeShown(shippedIn, seen, now)).toBe(shown);
  });

  it('only moves the seen date forward', () => {
    expect(acknowledgedDate('2026-05-14', null)).toBe('2026-05-14');
    expect(acknowledgedDate('2026-05-14', '2026-05-21')).toBe('2026-05-21');
    expect(acknowledgedDate('2026-05-21', '2026-05-14')).toBe('2026-05-21');
  });
});
