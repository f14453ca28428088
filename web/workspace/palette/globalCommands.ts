/**
 * The palette's global commands: the palette commands of every registered panel, matched by
 * trigger words and label. Rows whose feature has not landed keep their action but stay out of
 * the palette.
 */
import type { PanelCommand, PanelCommandAction } from '../../foundation/panels/manifest';
import { paletteCommands } from '../../foundation/panels/registry';

export type GlobalAction = PanelCommandAction;
export type GlobalCommand = PanelCommand;

export function globalCommands(): readonly GlobalCommand[] {
  return paletteCommands();
}
