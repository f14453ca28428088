/** The grid's stored units: one item per widget and one item list per breakpoint. */

export type Breakpoint = 'lg' | 'md' | 'sm';
export const BREAKPOINTS: readonly Breakpoint[] = ['lg', 'md', 'sm'];

export const GRID_COLUMNS: Readonly<Record<Breakpoint, number>> = { lg: 12, md: 10, sm: 6 };
/** Container width from which each breakpoint applies. */
export const GRID_BREAKPOINTS: Readonly<Record<Breakpoint, number>> = { lg: 840, md: 780, sm: 0 };
export const GRID_ROW_HEIGHT = 28;
export const GRID_MARGIN: readonly [number, number] = [4, 4];
export const GRID_PADDING: readonly [number, number] = [6, 4];

export interface LayoutItem {
  i: string;
  x: number;
  y: number;
  w: number;
  h: number;
  minW?: number;
  minH?: number;
}

export interface DashboardLayouts {
  lg: LayoutItem[];
  md: LayoutItem[];
  sm: LayoutItem[];
  /**
   * The catalogue ids that existed when this layout was saved. The merge only brings in widgets
   * missing from this list, so a widget the user removed stays removed.
   */
  knownWidgetIds?: string[];
}

export interface DefaultPlacement {
  x: number;
  y: number;
  w: number;
  h: number;
  minW: number;
  minH: number;
}

/** What the layout logic needs of a widget definition. */
export interface WidgetPlacement {
  id: string;
  defaultLayout: DefaultPlacement;
}
