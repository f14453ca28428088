/**
 * The dashboard's layout: chosen when the dashboard opens, changed by the grid, the visibility
 * menu and the remove buttons, and saved to local storage (or handed to the active workspace).
 * A failed write keeps the layout in memory.
 */
import { create, type StoreApi, type UseBoundStore } from 'zustand';
import { compactLayout } from '../logic/compaction';
import { defaultLayouts } from '../logic/defaultLayouts';
import {
  chooseLayout,
  hideWidget,
  layoutsForSaving,
  parseStoredLayouts,
  plainItems,
  readLayouts,
  replaceBreakpoint,
  shouldSaveChange,
  showWidget,
} from '../logic/layoutMerge';
import { GRID_COLUMNS, type Breakpoint, type DashboardLayouts, type LayoutItem, type WidgetPlacement } from '../logic/layoutTypes';

export interface LayoutPersistence {
  readLayout(): string | null;
  readSource(): string | null;
  /** Writes the user's own layout and forgets that a template wrote the last one. */
  writeLayout(json: string): void;
}

export interface WorkspaceLayoutLink {
  /** The active workspace's dashboard layout, or undefined when no workspace is active. */
  active(): { layout: unknown } | undefined;
  save(layouts: DashboardLayouts): void;
}

export interface LayoutState {
  layouts: DashboardLayouts;
  locked: boolean;
  /** Picks the layout for the given widgets (on open, and when the workspace changes). */
  choose(widgets: readonly WidgetPlacement[], catalogueIds: ReadonlySet<string>): void;
  gridChanged(breakpoint: Breakpoint, items: readonly LayoutItem[]): void;
  hide(id: string): void;
  show(id: string): void;
  reset(): void;
  applyTemplate(raw: unknown): boolean;
  setLocked(locked: boolean): void;
}

export function createLayoutStore(deps: { persistence: LayoutPersistence; workspace?: WorkspaceLayoutLink }): UseBoundStore<StoreApi<LayoutState>> {
  let widgets: readonly WidgetPlacement[] = [];
  let catalogue: ReadonlySet<string> = new Set();

  return create<LayoutState>((set, get) => {
    const save = (layouts: DashboardLayouts) => {
      const toSave = layoutsForSaving(layouts, widgets);
      set({ layouts: toSave });
      try {
        if (deps.workspace?.active()) deps.workspace.save(toSave);
        else deps.persistence.writeLayout(JSON.stringify(toSave));
      } catch {
        // Storage refused: the layout stays in force for this session.
      }
    };

    return {
      layouts: { lg: [], md: [], sm: [] },
      locked: false,
      choose(nextWidgets, catalogueIds) {
        widgets = nextWidgets;
        catalogue = catalogueIds;
        const workspace = deps.workspace?.active();
        let stored: DashboardLayouts | null = null;
        let source: string | null = null;
        try {
          stored = parseStoredLayouts(deps.persistence.readLayout(), catalogueIds);
          source = deps.persistence.readSource();
        } catch {
          stored = null;
        }
        const workspaceLayout = workspace ? readLayouts(workspace.layout, catalogueIds) : null;
        set({ layouts: chooseLayout({ widgets, workspaceLayout, stored, storedByTemplate: source === 'template' }) });
      },
      gridChanged(breakpoint, items) {
        const current = get().layouts[breakpoint];
        const compacted = compactLayout(plainItems(items));
        if (!shouldSaveChange(compacted, current, GRID_COLUMNS[breakpoint])) return;
        save(replaceBreakpoint(get().layouts, breakpoint, compacted));
      },
      hide: (id) => save(hideWidget(get().layouts, id)),
      show: (id) => save(showWidget(get().layouts, id, widgets)),
      reset: () => save(defaultLayouts(widgets)),
      applyTemplate(raw) {
        if (deps.workspace?.active()) return false;
        const layouts = readLayouts(raw, catalogue);
        if (!layouts) return false;
        save(layouts);
        return true;
      },
      setLocked: (locked) => set({ locked }),
    };
  });
}
