/**
 * The shared "/" command grammar of the chat composer, as the palette reaches it. The composer's
 * slash commands register their source here; until then "/" queries other than the palette's own
 * actions find nothing.
 */
import type { SlashCommandSource } from './paletteItems';

let source: SlashCommandSource | null = null;

export function setSlashCommandSource(next: SlashCommandSource | null): void {
  source = next;
}

export function slashCommandSource(): SlashCommandSource | null {
  return source;
}
