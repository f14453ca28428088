/**
 * The side columns around the dock: their width limits and defaults, how stored values read,
 * the automatic folding for narrow windows (and unfolding once they are wide again), and the dock's minimum panel width that follows from
 * the space they leave.
 */

export type ColumnId = 'sidebar' | 'chat' | 'activityRail';

export interface ColumnLimits {
  min: number;
  max: number;
  defaultWidth: number;
  defaultCollapsed: boolean;
}

export const COLUMN_LIMITS: Readonly<Record<ColumnId, ColumnLimits>> = {
  sidebar: { min: 180, max: 480, defaultWidth: 240, defaultCollapsed: false },
  chat: { min: 280, max: 600, defaultWidth: 300, defaultCollapsed: false },
  activityRail: { min: 200, max: 420, defaultWidth: 260, defaultCollapsed: true },
};

export const COLUMN_IDS: readonly ColumnId[] = ['sidebar', 'chat', 'activityRail'];

export interface ColumnState {
  width: number;
  collapsed: boolean;
  manuallyOpened: boolean;
}

export type ColumnsState = Record<ColumnId, ColumnState>;

/** A stored width: decimal text; anything else (absent, garbage, not positive) is the default. */
export function readStoredWidth(text: string | null, fallback: number): number {
  if (text === null || !/^\s*\d+(\.\d+)?\s*$/.test(text)) return fallback;
  const value = Number(text);
  return Number.isFinite(value) && value > 0 ? value : fallback;
}

/** A stored folding flag: exactly "true" or "false"; anything else is the default. */
export function readStoredFlag(text: string | null, fallback: boolean): boolean {
  if (text === 'true') return true;
  if (text === 'false') return false;
  return fallback;
}

export function clampWidth(column: ColumnId, px: number): number {
  const { min, max } = COLUMN_LIMITS[column];
  return Math.min(max, Math.max(min, px));
}

/**
 * Width while a resize handle is dragged: the drag starts from the clamped width (a stored 900 px
 * chat starts at 600) and moves with the pointer, right for the Explorer, left for the others.
 */
export function draggedWidth(column: ColumnId, startWidth: number, pointerTravel: number): number {
  const direction = column === 'sidebar' ? 1 : -1;
  return Math.round(clampWidth(column, clampWidth(column, startWidth) + direction * pointerTravel));
}

export const AUTO_FOLD_ALL_BELOW = 900;
export const AUTO_FOLD_CHAT_BELOW = 1200;

/** The window width under which the automatic folding folds each column. */
const AUTO_FOLD_BELOW: Readonly<Record<ColumnId, number>> = {
  sidebar: AUTO_FOLD_ALL_BELOW,
  chat: AUTO_FOLD_CHAT_BELOW,
  activityRail: AUTO_FOLD_ALL_BELOW,
};

/** The columns to fold for a window width: open ones that were not opened by hand. */
export function columnsToAutoFold(windowWidth: number, columns: ColumnsState): ColumnId[] {
  return COLUMN_IDS.filter((id) => windowWidth < AUTO_FOLD_BELOW[id] && !columns[id].collapsed && !columns[id].manuallyOpened);
}

/**
 * The columns to open again for a window width: those the automatic folding folded (and the user
 * has not touched since) once the window is wide enough for them. A fold the user chose is never
 * in `autoFolded`, so it stays.
 */
export function columnsToAutoUnfold(windowWidth: number, columns: ColumnsState, autoFolded: readonly ColumnId[]): ColumnId[] {
  return COLUMN_IDS.filter((id) => autoFolded.includes(id) && columns[id].collapsed && windowWidth >= AUTO_FOLD_BELOW[id]);
}

/** The stored list of automatically folded columns: a JSON array of column ids; anything else is none. */
export function readAutoFolded(text: string | null): ColumnId[] {
  if (text === null) return [];
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return [];
  }
  if (!Array.isArray(parsed)) return [];
  return COLUMN_IDS.filter((id) => parsed.includes(id));
}

export const MIN_PANEL_WIDTH_FLOOR = 320;
export const MIN_PANEL_WIDTH_CEILING = 520;
const DOCK_GUTTER = 24;

/**
 * The minimum width of a dock panel: what the open columns leave of the window, less a gutter,
 * kept between 320 and 520 px.
 */
export function minimumPanelWidth(windowWidth: number, columns: ColumnsState): number {
  let free = windowWidth - DOCK_GUTTER;
  for (const id of COLUMN_IDS) if (!columns[id].collapsed) free -= clampWidth(id, columns[id].width);
  return Math.min(MIN_PANEL_WIDTH_CEILING, Math.max(MIN_PANEL_WIDTH_FLOOR, free));
}
