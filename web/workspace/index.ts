/** The main screen's public face for other features: the layout store that opens panels. */
export { useShellLayoutStore } from './useShellLayoutStore';
/** The dock's own check of a stored tab and the tab list of a live dock, for desk snapshots. */
export { validateDescriptor } from './panelRegistry';
export { buildOpenTabs } from './layout/layoutSave';
export type { DockHandle } from './dock/dockHandle';
export { usePaletteStore } from './palette/usePaletteStore';
