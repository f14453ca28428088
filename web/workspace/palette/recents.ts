/** The palette's recently run commands: at most five, newest first, one per id. */

export const MAX_RECENTS = 5;

export interface PaletteRecent {
  id: string;
  kind: string;
  query: string;
  executedAt: number;
}

/** Reads the stored list; entries without a text id and a numeric time are dropped. */
export function readRecents(text: string | null): PaletteRecent[] {
  if (text === null) return [];
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return [];
  }
  if (!Array.isArray(parsed)) return [];
  const recents: PaletteRecent[] = [];
  for (const entry of parsed) {
    if (typeof entry !== 'object' || entry === null) continue;
    const { id, kind, query, executedAt } = entry as Record<string, unknown>;
    if (typeof id !== 'string' || typeof executedAt !== 'number' || !Number.isFinite(executedAt)) continue;
    if (recents.some((r) => r.id === id)) continue;
    recents.push({ id, kind: typeof kind === 'string' ? kind : 'global', query: typeof query === 'string' ? query : '', executedAt });
  }
  return recents.slice(0, MAX_RECENTS);
}

/** Puts an entry in front, dropping its older copy and anything past the fifth. */
export function pushRecent(recents: readonly PaletteRecent[], entry: PaletteRecent): PaletteRecent[] {
  return [entry, ...recents.filter((r) => r.id !== entry.id)].slice(0, MAX_RECENTS);
}
