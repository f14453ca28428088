/**
 * Choosing, merging and changing the dashboard layout. Pure: the stored text, the workspace's
 * layout and the widget list come in, layouts go out.
 */
import { compactLayout, layoutBottom } from './compaction';
import { defaultItemFor, defaultLayouts } from './defaultLayouts';
import { BREAKPOINTS, GRID_COLUMNS, type Breakpoint, type DashboardLayouts, type LayoutItem, type WidgetPlacement } from './layoutTypes';

const PIN_PREFIX = 'pin:';
const FALLBACK_MERGE_HEIGHT = 6;

function finiteInteger(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) ? Math.round(value) : null;
}

/**
 * One stored item made safe for a grid of `cols` columns: unknown ids and items without a
 * position or size are dropped; sizes are kept between 1 and the column count, positions inside
 * the columns and not above the top.
 */
function readItem(raw: unknown, cols: number, isKnownId: (id: string) => boolean): LayoutItem | null {
  if (!raw || typeof raw !== 'object') return null;
  const r = raw as Record<string, unknown>;
  if (typeof r.i !== 'string' || !isKnownId(r.i)) return null;
  const x = finiteInteger(r.x);
  const y = finiteInteger(r.y);
  const w = finiteInteger(r.w);
  const h = finiteInteger(r.h);
  if (x === null || y === null || w === null || h === null) return null;
  const width = Math.min(Math.max(w, 1), cols);
  const item: LayoutItem = { i: r.i, x: Math.min(Math.max(x, 0), cols - width), y: Math.max(y, 0), w: width, h: Math.max(h, 1) };
  const minW = finiteInteger(r.minW);
  const minH = finiteInteger(r.minH);
  if (minW !== null && minW > 0) item.minW = Math.min(minW, cols);
  if (minH !== null && minH > 0) item.minH = minH;
  return item;
}

function readItems(raw: unknown, cols: number, isKnownId: (id: string) => boolean): LayoutItem[] {
  if (!Array.isArray(raw)) return [];
  const seen = new Set<string>();
  const items: LayoutItem[] = [];
  for (const entry of raw) {
    const item = readItem(entry, cols, isKnownId);
    if (!item || seen.has(item.i)) continue;
    seen.add(item.i);
    items.push(item);
  }
  return compactLayout(items);
}

/**
 * A layout from any value (stored JSON, a template event, a workspace snapshot); null when it is
 * not a layout object at all. Pins ("pin:" ids) are always known; the catalogue decides the rest.
 */
export function readLayouts(raw: unknown, catalogueIds: ReadonlySet<string>): DashboardLayouts | null {
  if (!raw || typeof raw !== 'object' || Array.isArray(raw)) return null;
  const r = raw as Record<string, unknown>;
  if (!BREAKPOINTS.some((bp) => Array.isArray(r[bp]))) return null;
  const isKnownId = (id: string) => catalogueIds.has(id) || (id.startsWith(PIN_PREFIX) && id.length > PIN_PREFIX.length);
  const layouts: DashboardLayouts = {
    lg: readItems(r.lg, GRID_COLUMNS.lg, isKnownId),
    md: readItems(r.md, GRID_COLUMNS.md, isKnownId),
    sm: readItems(r.sm, GRID_COLUMNS.sm, isKnownId),
  };
  if (Array.isArray(r.knownWidgetIds)) layouts.knownWidgetIds = r.knownWidgetIds.filter((id): id is string => typeof id === 'string');
  return layouts;
}

/** Stored JSON text to layouts; unparsable text reads as absent. */
export function parseStoredLayouts(text: string | null, catalogueIds: ReadonlySet<string>): DashboardLayouts | null {
  if (text === null) return null;
  try {
    return readLayouts(JSON.parse(text), catalogueIds);
  } catch {
    return null;
  }
}

/**
 * Adds the catalogue widgets a layout lacks, per breakpoint, below its lowest edge (the k-th
 * missing one k heights further down), then compacts. A layout that records the catalogue it was
 * saved with only gains widgets that are new since then; one without that record gains every
 * missing widget.
 */
export function mergeMissingWidgets(layouts: DashboardLayouts, widgets: readonly WidgetPlacement[]): DashboardLayouts {
  const known = layouts.knownWidgetIds ? new Set(layouts.knownWidgetIds) : null;
  const merged: DashboardLayouts = { lg: [], md: [], sm: [] };
  for (const bp of BREAKPOINTS) {
    const items = layouts[bp];
    const present = new Set(items.map((item) => item.i));
    const missing = widgets.filter((w) => !present.has(w.id) && !(known?.has(w.id) ?? false));
    const bottom = layoutBottom(items);
    const added: LayoutItem[] = [];
    missing.forEach((widget, k) => {
      const item = defaultItemFor(widgets, widget.id, bp);
      if (!item) return;
      added.push({ ...item, y: bottom + k * (item.h || FALLBACK_MERGE_HEIGHT) });
    });
    merged[bp] = added.length ? compactLayout([...items, ...added]) : items;
  }
  merged.knownWidgetIds = unionIds(layouts.knownWidgetIds, widgets);
  return merged;
}

function unionIds(known: readonly string[] | undefined, widgets: readonly WidgetPlacement[]): string[] {
  const ids = new Set(known ?? []);
  for (const widget of widgets) ids.add(widget.id);
  return [...ids];
}

export interface LayoutChoiceInput {
  widgets: readonly WidgetPlacement[];
  /** The active workspace's dashboard layout, when a workspace is active and has one. */
  workspaceLayout?: DashboardLayouts | null;
  stored: DashboardLayouts | null;
  storedByTemplate: boolean;
}

/** The layout to show when the dashboard opens (or its workspace or stored layout changes). */
export function chooseLayout({ widgets, workspaceLayout, stored, storedByTemplate }: LayoutChoiceInput): DashboardLayouts {
  if (workspaceLayout) return mergeMissingWidgets(workspaceLayout, widgets);
  // A template's layout keeps its widget choice; pinned results still join it.
  if (stored && storedByTemplate) return mergeMissingWidgets(stored, widgets.filter((w) => w.id.startsWith(PIN_PREFIX)));
  return mergeMissingWidgets(stored ?? defaultLayouts(widgets), widgets);
}

function sameItem(a: LayoutItem, b: LayoutItem): boolean {
  return a.i === b.i && a.x === b.x && a.y === b.y && a.w === b.w && a.h === b.h && a.minW === b.minW && a.minH === b.minH;
}

/**
 * Whether a change the grid reports should be saved: not when any item runs past the current
 * columns (a narrow window must not overwrite the layout with clipped positions), nor when nothing
 * changed.
 */
export function shouldSaveChange(next: readonly LayoutItem[], current: readonly LayoutItem[], cols: number): boolean {
  if (next.some((item) => item.x + item.w > cols)) return false;
  if (next.length !== current.length) return true;
  const byId = new Map(current.map((item) => [item.i, item]));
  return next.some((item) => {
    const before = byId.get(item.i);
    return !before || !sameItem(item, before);
  });
}

/** Only the grid's fields, without the extras a grid component adds to its items. */
export function plainItems(items: readonly LayoutItem[]): LayoutItem[] {
  return items.map(({ i, x, y, w, h, minW, minH }) => {
    const item: LayoutItem = { i, x, y, w, h };
    if (minW !== undefined) item.minW = minW;
    if (minH !== undefined) item.minH = minH;
    return item;
  });
}

export function replaceBreakpoint(layouts: DashboardLayouts, breakpoint: Breakpoint, items: readonly LayoutItem[]): DashboardLayouts {
  return { ...layouts, [breakpoint]: plainItems(items) };
}

export function hideWidget(layouts: DashboardLayouts, id: string): DashboardLayouts {
  return {
    ...layouts,
    lg: layouts.lg.filter((item) => item.i !== id),
    md: layouts.md.filter((item) => item.i !== id),
    sm: layouts.sm.filter((item) => item.i !== id),
  };
}

/** Brings one widget back on every breakpoint that lacks it, by the merge rule. */
export function showWidget(layouts: DashboardLayouts, id: string, widgets: readonly WidgetPlacement[]): DashboardLayouts {
  const widget = widgets.find((w) => w.id === id);
  if (!widget) return layouts;
  const next = mergeMissingWidgets({ lg: layouts.lg, md: layouts.md, sm: layouts.sm }, [widget]);
  return { ...next, knownWidgetIds: layouts.knownWidgetIds };
}

/** Ids shown: those of `lg`, else `md`, else `sm`. */
export function visibleIds(layouts: DashboardLayouts): string[] {
  const source = layouts.lg.length ? layouts.lg : layouts.md.length ? layouts.md : layouts.sm;
  return source.map((item) => item.i);
}

/** The layout as written to storage: with the catalogue it knew, so later merges respect removals. */
export function layoutsForSaving(layouts: DashboardLayouts, widgets: readonly WidgetPlacement[]): DashboardLayouts {
  return { lg: plainItems(layouts.lg), md: plainItems(layouts.md), sm: plainItems(layouts.sm), knownWidgetIds: unionIds(layouts.knownWidgetIds, widgets) };
}
