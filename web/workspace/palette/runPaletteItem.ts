/** Running a palette item: its action, the recents, analytics, and closing the palette. */
import { analytics } from '../../foundation/analytics';
import { commandFamily, type PaletteItem } from './paletteItems';
import { usePaletteStore } from './usePaletteStore';

export function runPaletteItem(item: PaletteItem, query: string): void {
  const palette = usePaletteStore.getState();
  if (!item.runnable) return;
  try {
    item.run();
  } catch {
    /* a failing action still counts as run and closes the palette */
  }
  if (item.actionKind) {
    analytics.track('slash_command_executed', { kind: item.actionKind });
  } else {
    const kind = item.recent?.kind ?? item.kind;
    palette.pushRecent({ id: item.id, kind, query: item.recent?.query ?? query.trim() });
    analytics.track('command_palette_executed', { kind, commandFamily: commandFamily(item) });
  }
  palette.closePalette();
}
